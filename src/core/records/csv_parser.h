#pragma once
// Turns a stage table's CSV text into typed records by matching header cells to
// the record's declared field names (BOOST_DESCRIBE_STRUCT).
//
// Format: lines end with LF, CR LF or CR; every comma splits a cell; no quoting,
// nothing trimmed. Lines above the header are skipped; header cells naming no
// field are ignored and the leftmost of duplicate names counts. Numbers are
// plain decimals (blanks around them allowed); bool cells read true/false; an
// enumeration reads its member name or number; an empty cell leaves the field
// at its default.
#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/records/record_fields.h"
#include "engine/log/log.h"

class CsvParser {
  public:
    CsvParser() = delete;

    // The records of the table in file order, or nothing when the text is empty,
    // a field has no header cell ("Invalid Column Name: T.field" logged) or no
    // data row remains. A cell that does not convert logs "Invalid Column Value:
    // T.field\n[reason]" and leaves that field at its default; a row too short
    // for the header's columns, or one where no cell converted, is logged and
    // left out. With a source (the file's name) every message starts with it
    // and the line number: "MasterData/Game1Stage.csv line 4: Invalid ...".
    // A row that `check` finds fault with (its reason) is logged once, here,
    // and left out as well.
    template <class T>
    using RowCheck = std::function<std::optional<std::string>(const T&)>;
    template <class T>
    static std::optional<std::vector<T>> Parse(std::string_view csv, std::string_view source = {},
                                               const RowCheck<T>& check = {});

    // Lines as the parser reads them: a final line ending adds no empty line.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    static void SplitCells(std::string_view line, std::vector<std::string_view>& cells);

    // Converts one non-empty cell into out; the reason when it does not convert
    // (out is then untouched).
    template <class F>
    static std::optional<std::string> ConvertCell(std::string_view cell, F& out);

  private:
    static std::optional<std::string> ConvertInteger(std::string_view cell, long long& out,
                                                     long long min, unsigned long long max);
    static std::optional<std::string> ConvertFloat(std::string_view cell, double& out);
    static std::optional<std::string> ConvertBool(std::string_view cell, bool& out);
};

template <class F>
std::optional<std::string> CsvParser::ConvertCell(std::string_view cell, F& out) {
    if constexpr (std::is_same_v<F, bool>) {
        return ConvertBool(cell, out);
    } else if constexpr (std::is_same_v<F, std::string>) {
        out = std::string(cell);
        return std::nullopt;
    } else if constexpr (std::is_integral_v<F>) {
        static_assert(sizeof(F) <= sizeof(long long) &&
                      (std::is_signed_v<F> || sizeof(F) < sizeof(long long)));
        long long value = 0;
        if (auto error = ConvertInteger(cell, value, std::numeric_limits<F>::min(),
                                        std::numeric_limits<F>::max()))
            return error;
        out = static_cast<F>(value);
        return std::nullopt;
    } else if constexpr (std::is_floating_point_v<F>) {
        double value = 0;
        if (auto error = ConvertFloat(cell, value)) return error;
        if constexpr (std::is_same_v<F, float>) {
            if (value > std::numeric_limits<float>::max() ||
                value < -std::numeric_limits<float>::max())
                return fmt::format("'{}' is out of range for a float", cell);
        }
        out = static_cast<F>(value);
        return std::nullopt;
    } else if constexpr (std::is_enum_v<F>) {
        if constexpr (boost::describe::has_describe_enumerators<F>::value) {
            F named{};
            if (boost::describe::enum_from_string(std::string(cell).c_str(), named)) {
                out = named;
                return std::nullopt;
            }
        }
        std::underlying_type_t<F> raw{};
        if (ConvertCell(cell, raw))
            return fmt::format("'{}' is not a member of {}", cell, record_fields::SimpleName<F>());
        out = static_cast<F>(raw);
        return std::nullopt;
    } else {
        static_assert(sizeof(F) == 0, "no CSV conversion for this field type");
    }
}

template <class T>
std::optional<std::vector<T>> CsvParser::Parse(std::string_view csv, std::string_view source,
                                               const RowCheck<T>& check) {
    static_assert(record_fields::IS_DESCRIBED<T>,
                  "declare the record's fields with BOOST_DESCRIBE_STRUCT");
    using Fields = record_fields::Fields<T>;
    constexpr size_t FIELD_COUNT = boost::mp11::mp_size<Fields>::value;

    const std::vector<std::string_view> lines = SplitLines(csv);
    if (lines.empty()) return std::nullopt;
    auto where = [&](size_t line) {
        if (source.empty()) return std::string();
        return line == 0 ? fmt::format("{}: ", source) : fmt::format("{} line {}: ", source, line);
    };

    // Header search: each field is looked for from the row where the previous
    // one was found; the row of the last field is the header row.
    std::vector<std::string_view> cells;
    size_t columns[FIELD_COUNT > 0 ? FIELD_COUNT : 1] = {};
    size_t row = 0;
    size_t cellsRow = SIZE_MAX;
    bool missing = false;
    size_t fieldIndex = 0;
    boost::mp11::mp_for_each<Fields>([&](auto member) {
        if (missing) return;
        const std::string_view name = member.name;
        for (;;) {
            if (cellsRow != row) {
                SplitCells(lines[row], cells);
                cellsRow = row;
            }
            const auto it = std::find(cells.begin(), cells.end(), name);
            if (it != cells.end()) {
                columns[fieldIndex++] = static_cast<size_t>(it - cells.begin());
                return;
            }
            if (++row == lines.size()) {
                engine::Log::Error(where(0) + fmt::format("Invalid Column Name: {0}.{1}",
                                                          record_fields::SimpleName<T>(), name));
                missing = true;
                return;
            }
        }
    });
    if (missing) return std::nullopt;

    size_t needed = 0;
    for (size_t i = 0; i < FIELD_COUNT; ++i) needed = std::max(needed, columns[i] + 1);

    std::vector<T> result;
    result.reserve(lines.size() - row - 1);
    for (size_t r = row + 1; r < lines.size(); ++r) {
        SplitCells(lines[r], cells);
        if (cells.size() < needed) {
            engine::Log::Error(where(r + 1) +
                               fmt::format("Invalid Row: {0} line {1} has {2} cells, {3} needed",
                                           record_fields::SimpleName<T>(), r + 1, cells.size(),
                                           needed));
            continue;
        }
        T& record = result.emplace_back();
        size_t i = 0, read = 0, failed = 0;
        boost::mp11::mp_for_each<Fields>([&](auto member) {
            const std::string_view cell = cells[columns[i++]];
            if (cell.empty()) return;
            if (auto error = ConvertCell(cell, record.*member.pointer)) {
                ++failed;
                engine::Log::Error(where(r + 1) +
                                   fmt::format("Invalid Column Value: {0}.{1}\n[{2}]",
                                               record_fields::SimpleName<T>(), member.name,
                                               *error));
            } else {
                ++read;
            }
        });
        // A row with nothing readable would play as a stage 0 for every level 0.
        if (failed > 0 && read == 0) {
            engine::Log::Error(
                where(r + 1) +
                fmt::format("Invalid Row: {0} line {1} has no readable cell; left out",
                            record_fields::SimpleName<T>(), r + 1));
            result.pop_back();
            continue;
        }
        if (!check) continue;
        if (std::optional<std::string> problem = check(record)) {
            engine::Log::Error(where(r + 1) +
                               fmt::format("Invalid Row: {0} line {1}: {2}; left out",
                                           record_fields::SimpleName<T>(), r + 1, *problem));
            result.pop_back();
        }
    }
    if (result.empty()) return std::nullopt;
    return result;
}
