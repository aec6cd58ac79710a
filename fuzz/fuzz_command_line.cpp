// The game's command line, and the browser page's address query that becomes
// one: any arguments are taken or refused with a message, never a crash.
//
// The first byte picks the form. Odd: the rest is arguments separated by NUL
// bytes, as main() gets them. Even: the rest is the query of the page's
// address ("autoplay=5&seed=7"), turned into arguments the way the page's
// script does it (src/engine/platform/web/pre.js: URLSearchParams, the options a page may pass).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.h"

namespace {

std::vector<std::string> SplitArguments(std::string_view text) {
    std::vector<std::string> args;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\0') {
            args.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    return args;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded: '+' is a space, %XX a byte.
std::string FormDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> QueryArguments(std::string_view query) {
    struct Allowed {
        const char* key;
        bool takesValue;
    };
    constexpr Allowed ALLOWED[] = {{"autoplay", true},  {"seed", true},         {"scene", true},
                                   {"log-level", true}, {"frame-stats", false}, {"lang", true}};
    if (!query.empty() && query[0] == '?') query.remove_prefix(1);
    std::vector<std::string> args;
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        const std::string_view pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        const std::string key = FormDecode(pair.substr(0, eq));
        const std::string value =
            eq == std::string_view::npos ? std::string() : FormDecode(pair.substr(eq + 1));
        for (const Allowed& a : ALLOWED)
            if (key == a.key) {
                args.push_back("--" + key);
                if (a.takesValue) args.push_back(value);
            }
    }
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::string> args =
        (data[0] & 1) ? SplitArguments(rest) : QueryArguments(rest);
    const CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) return 0;
    const CommandLineProblem problem = CheckCommandLine(parsed.options);
    // A refusal always says why, and a bad option is exit 2 or 1.
    if (!problem.error.empty() && problem.exitCode != 1 && problem.exitCode != 2) std::abort();
    if (problem.error.empty() && problem.exitCode != 0) std::abort();
    return 0;
}
