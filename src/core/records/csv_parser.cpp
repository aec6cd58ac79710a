#include "core/records/csv_parser.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/float_chars.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<std::string_view> CsvParser::SplitLines(std::string_view text) {
    // A spreadsheet's byte-order mark is not part of the first header cell.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string_view> lines;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        // Split on LF first (a fast search), then on any CR inside the piece: a
        // lone CR ends a line, and a CR right before the LF is part of CR LF.
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* pieceEnd = lf ? lf : end;
        bool afterCr = false;
        while (const auto* cr = static_cast<const char*>(std::memchr(p, '\r', pieceEnd - p))) {
            lines.emplace_back(p, static_cast<size_t>(cr - p));
            p = cr + 1;
            afterCr = true;
        }
        if (p != pieceEnd || (lf && !afterCr))
            lines.emplace_back(p, static_cast<size_t>(pieceEnd - p));
        p = lf ? lf + 1 : end;
    }
    return lines;
}

void CsvParser::SplitCells(std::string_view line, std::vector<std::string_view>& cells) {
    // Cells are short, so a plain scan beats a library search per comma.
    cells.clear();
    const char* start = line.data();
    const char* const end = start + line.size();
    for (const char* p = start; p != end; ++p) {
        if (*p != ',') continue;
        cells.emplace_back(start, static_cast<size_t>(p - start));
        start = p + 1;
    }
    cells.emplace_back(start, static_cast<size_t>(end - start));
}

std::optional<std::string> CsvParser::ConvertInteger(std::string_view cell, long long& out,
                                                     long long min, unsigned long long max) {
    std::string_view digits = TrimBlanks(cell);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return fmt::format("'{}' is not a whole number", cell);
    unsigned long long magnitude = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec == std::errc::result_out_of_range)
        return fmt::format("'{}' is out of range ({}..{})", cell, min, max);
    if (ec != std::errc() || end != digits.data() + digits.size())
        return fmt::format("'{}' is not a whole number", cell);
    constexpr unsigned long long MIN_MAGNITUDE =
        static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1;
    long long value = 0;
    if (negative) {
        if (magnitude > MIN_MAGNITUDE)
            return fmt::format("'{}' is out of range ({}..{})", cell, min, max);
        value = magnitude == MIN_MAGNITUDE ? std::numeric_limits<long long>::min()
                                           : -static_cast<long long>(magnitude);
        if (value < min) return fmt::format("'{}' is out of range ({}..{})", cell, min, max);
    } else {
        if (magnitude > max) return fmt::format("'{}' is out of range ({}..{})", cell, min, max);
        value = static_cast<long long>(magnitude);
    }
    out = value;
    return std::nullopt;
}

std::optional<std::string> CsvParser::ConvertFloat(std::string_view cell, double& out) {
    std::string_view text = TrimBlanks(cell);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = engine::FloatFromChars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return fmt::format("'{}' is not a decimal number", cell);
    out = value;
    return std::nullopt;
}

std::optional<std::string> CsvParser::ConvertBool(std::string_view cell, bool& out) {
    const std::string_view text = TrimBlanks(cell);
    auto equalsIgnoringCase = [&](std::string_view word) {
        return text.size() == word.size() &&
               std::equal(text.begin(), text.end(), word.begin(),
                          [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b; });
    };
    if (equalsIgnoringCase("true")) {
        out = true;
    } else if (equalsIgnoringCase("false")) {
        out = false;
    } else {
        return fmt::format("'{}' is not true or false", cell);
    }
    return std::nullopt;
}
