#pragma once
// The one place a record's fields are declared is its BOOST_DESCRIBE_STRUCT (or
// BOOST_DESCRIBE_CLASS) line; JSON, CSV and the debug dump all walk that list.
// These helpers give a record's simple class name and its JSON form.
#include <boost/core/type_name.hpp>
#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace record_fields {

// The record's fields: every instance field the class itself declares,
// whatever its access, in declaration order (inherited ones excluded).
template <class T>
using Fields = boost::describe::describe_members<T, boost::describe::mod_any_access>;

template <class T>
constexpr bool IS_DESCRIBED = boost::describe::has_describe_members<T>::value;

// The class name without namespaces ("SaveData" for template_::SaveData).
template <class T>
std::string SimpleName() {
    const std::string full = boost::core::type_name<T>();
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>') --depth;
        if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':')
            start = i + 2;
    }
    return full.substr(start);
}

using Json = nlohmann::ordered_json;

template <class T>
Json ToJson(const T& record);
template <class T>
void FromJson(const Json& json, T& record);

template <class F>
Json FieldToJson(const F& value) {
    if constexpr (IS_DESCRIBED<F>)
        return ToJson(value);
    else if constexpr (std::is_enum_v<F>)
        return static_cast<std::underlying_type_t<F>>(value);
    else
        return Json(value);
}

[[noreturn]] inline void Mismatch(std::string_view field, const char* expected, const Json& json) {
    throw std::runtime_error(std::string(field) + ": expected " + expected + ", got " +
                             json.type_name());
}

// Careful reading: a field takes a JSON value of its own kind, or one near
// enough to mean the same (a whole-number float such as 42.0 for an integer,
// 0 or 1 for a flag, as other writers produce them). Whole numbers must fit the
// field, so a damaged record fails instead of loading wrapped-around values.
template <class F>
void FieldFromJson(const Json& json, F& out, std::string_view field) {
    if constexpr (std::is_same_v<F, bool>) {
        if (json.is_number_integer() && (json == 0 || json == 1)) {
            out = json == 1;
            return;
        }
        if (!json.is_boolean()) Mismatch(field, "true or false", json);
        out = json.get<bool>();
    } else if constexpr (std::is_integral_v<F>) {
        if (json.is_number_float()) {
            const double v = json.get<double>();
            if (!std::isfinite(v) || v != std::trunc(v)) Mismatch(field, "a whole number", json);
            if (v < static_cast<double>(std::numeric_limits<F>::min()) ||
                v > static_cast<double>(std::numeric_limits<F>::max()))
                throw std::runtime_error(std::string(field) + ": number out of range");
            out = static_cast<F>(v);
            return;
        }
        if (!json.is_number_integer()) Mismatch(field, "a whole number", json);
        if (json.is_number_unsigned()) {
            const auto v = json.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<F>::max()))
                throw std::runtime_error(std::string(field) + ": number out of range");
            out = static_cast<F>(v);
        } else {
            const auto v = json.get<int64_t>();
            if constexpr (std::is_signed_v<F>) {
                if (v < std::numeric_limits<F>::min() || v > std::numeric_limits<F>::max())
                    throw std::runtime_error(std::string(field) + ": number out of range");
            } else if (v < 0 || static_cast<uint64_t>(v) > std::numeric_limits<F>::max()) {
                throw std::runtime_error(std::string(field) + ": number out of range");
            }
            out = static_cast<F>(v);
        }
    } else if constexpr (std::is_floating_point_v<F>) {
        if (!json.is_number()) Mismatch(field, "a number", json);
        out = json.get<F>();
    } else if constexpr (std::is_same_v<F, std::string>) {
        if (!json.is_string()) Mismatch(field, "a text", json);
        out = json.get<std::string>();
    } else if constexpr (std::is_enum_v<F>) {
        std::underlying_type_t<F> raw{};
        FieldFromJson(json, raw, field);
        out = static_cast<F>(raw);
    } else if constexpr (IS_DESCRIBED<F>) {
        FromJson(json, out);
    } else {
        json.get_to(out);
    }
}

template <class T>
Json ToJson(const T& record) {
    static_assert(IS_DESCRIBED<T>, "declare the record's fields with BOOST_DESCRIBE_STRUCT");
    Json json = Json::object();
    boost::mp11::mp_for_each<Fields<T>>(
        [&](auto member) { json[member.name] = FieldToJson(record.*member.pointer); });
    return json;
}

// Takes the declared fields present in json; members it does not declare are
// ignored and absent ones keep their current value. Throws on a mismatch.
template <class T>
void FromJson(const Json& json, T& record) {
    static_assert(IS_DESCRIBED<T>, "declare the record's fields with BOOST_DESCRIBE_STRUCT");
    if (!json.is_object())
        throw std::runtime_error(SimpleName<T>() + ": expected a JSON object, got " +
                                 json.type_name());
    boost::mp11::mp_for_each<Fields<T>>([&](auto member) {
        const auto it = json.find(member.name);
        if (it == json.end()) return;
        FieldFromJson(*it, record.*member.pointer, SimpleName<T>() + "." + member.name);
    });
}

}  // namespace record_fields
