#pragma once
// Millisecond time stamps, Unix-time conversions and a field dump for
// debugging. Dump walks the fields a type declares with BOOST_DESCRIBE_STRUCT
// or BOOST_DESCRIBE_CLASS (the same declaration the records use for JSON and
// CSV); a type without one dumps as an empty block.
#include <fmt/format.h>

#include <boost/core/type_name.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/log/log.h"

namespace app_system {

class TimestampUtil {
  public:
    TimestampUtil() = delete;

    // 1970-01-01 00:00:00 UTC.
    static constexpr std::chrono::sys_seconds unixTime{};

    // Milliseconds since the epoch, now, truncated.
    static int64_t Timestamp();
    // See NetUtil::FromDateTime / FromUnixTime; the two share these.
    static int64_t FromDateTime(std::string_view dateTimeString);
    static std::chrono::local_seconds FromUnixTime(int64_t unixTimeLong);

    // Logs Dump(obj, "", "") as an information message (dropped in builds).
    template <class T>
    static void Dump(const T& obj) {
        engine::Log::Info(Dump(obj, "", ""));
    }

    // text + space + "<type> {\n", one "    name => value" line per field of
    // the simple kinds (16/32/64-bit ints, bool, float, double, text), nested
    // blocks for other fields, "=> null" for an empty pointer or optional; a
    // list field ends the walk. Closes with space + "}\n".
    template <class T>
    static std::string Dump(const T& obj, const std::string& space, std::string text);

  private:
    template <class F>
    static constexpr bool IS_SIMPLE = std::is_same_v<F, bool> || std::is_same_v<F, float> ||
                                      std::is_same_v<F, double> || std::is_same_v<F, std::string> ||
                                      (std::is_integral_v<F> && std::is_signed_v<F> &&
                                       (sizeof(F) == 2 || sizeof(F) == 4 || sizeof(F) == 8));

    template <class F>
    struct IsList : std::false_type {};
    template <class U, class A>
    struct IsList<std::vector<U, A>> : std::true_type {};

    template <class F>
    static std::string SimpleText(const F& value) {
        if constexpr (std::is_same_v<F, bool>)
            return value ? "True" : "False";
        else if constexpr (std::is_same_v<F, std::string>)
            return value;
        else
            return fmt::format("{}", value);
    }

    template <class F>
    static std::string ValueText(const F& value) {
        if constexpr (fmt::is_formattable<F>::value)
            return fmt::format("{}", value);
        else
            return boost::core::type_name<F>();
    }

    template <class F>
    static bool IsNull(const F& value) {
        if constexpr (std::is_pointer_v<F> || std::is_null_pointer_v<F>)
            return value == nullptr;
        else if constexpr (requires { value.has_value(); })
            return !value.has_value();
        else if constexpr (requires { value == nullptr; })
            return value == nullptr;
        else
            return false;
    }

    template <class F>
    static std::string DumpField(const F& value, const std::string& space,
                                 const std::string& text) {
        if constexpr (std::is_null_pointer_v<F>)
            return text;
        else if constexpr (std::is_pointer_v<F> || requires { *value; })
            return Dump(*value, space, text);
        else
            return Dump(value, space, text);
    }
};

template <class T>
std::string TimestampUtil::Dump(const T& obj, const std::string& space, std::string text) {
    text += space + boost::core::type_name<T>() + " {\n";
    if constexpr (boost::describe::has_describe_members<T>::value) {
        using Members = boost::describe::describe_members<T, boost::describe::mod_any_access>;
        bool stopped = false;
        boost::mp11::mp_for_each<Members>([&](auto member) {
            if (stopped) return;
            using F = std::remove_cvref_t<decltype(obj.*member.pointer)>;
            const F& value = obj.*member.pointer;
            const std::string indent = space + "    ";
            if constexpr (IS_SIMPLE<F>) {
                text += indent + member.name + " => " + SimpleText(value) + "\n";
            } else {
                engine::Log::Info(member.name);
                engine::Log::Info(boost::core::type_name<F>());
                engine::Log::Info(ValueText(value));
                if (IsNull(value)) {
                    text += indent + member.name + " => null \n";
                } else if constexpr (IsList<F>::value) {
                    stopped = true;
                } else {
                    text = DumpField(value, indent, text + indent + member.name + " => \n");
                }
            }
        });
    }
    text += space + "}\n";
    return text;
}

}  // namespace app_system
