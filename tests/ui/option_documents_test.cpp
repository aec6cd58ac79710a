// The terms of use and the privacy policy ship in every language with the
// English copy's outline: line for line the same title, numbered headings,
// list items and blank lines, the same markup, and the names and paths that
// are never translated kept where the English has them. A translation that
// lost a section, a paragraph or a list item, or split one, fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const DOCUMENTS[] = {"PrivacyPolicy", "TermsOfService_AppStore",
                                 "TermsOfService_GooglePlay"};
const char* const TRANSLATIONS[] = {"JA", "ES"};
// Written the same in every language.
const char* const VERBATIM[] = {
    "Wash Day", "iPhone", "App Store", "Apple", "Safari", "Linux", "~/.local/share/washday"};

std::string Read(const std::string& document, const std::string& language) {
    std::ifstream in(
        std::string(WASHDAY_TEST_ASSET_DIR) + "/Option/" + document + "_" + language + ".txt",
        std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t len = c < 0x80           ? 1
                           : (c >> 5) == 0x6  ? 2
                           : (c >> 4) == 0xE  ? 3
                           : (c >> 3) == 0x1E ? 4
                                              : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += len;
    }
    return true;
}

// What a line is to the reader: blank, a numbered heading (with its number),
// a list item or prose; followed by the markup tags it carries.
std::string Shape(const std::string& line) {
    size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    const bool heading = digits > 0 && line.compare(digits, 2, ". ") == 0;
    std::string shape = line.empty()               ? "blank"
                        : heading                  ? "heading " + line.substr(0, digits)
                        : line.rfind("- ", 0) == 0 ? "list item"
                                                   : "prose";
    for (size_t open = line.find('<'); open != std::string::npos; open = line.find('<', open + 1)) {
        const size_t close = line.find('>', open);
        if (close == std::string::npos) break;
        shape += " " + line.substr(open, close - open + 1);
    }
    return shape;
}

TEST(OptionDocumentsTest, EveryTranslationKeepsTheEnglishOutline) {
    for (const char* document : DOCUMENTS) {
        const std::string english = Read(document, "EN");
        ASSERT_FALSE(english.empty()) << document << "_EN";
        const std::vector<std::string> outline = Lines(english);
        for (const char* language : TRANSLATIONS) {
            const std::string name = std::string(document) + "_" + language;
            SCOPED_TRACE(name);
            const std::string text = Read(document, language);
            ASSERT_FALSE(text.empty()) << name << " is missing or empty";
            EXPECT_TRUE(ValidUtf8(text));
            EXPECT_EQ(text.find('\r'), std::string::npos) << "lines end in a bare newline";
            EXPECT_TRUE(text.size() >= 2 && text.back() == '\n' && text[text.size() - 2] != '\n')
                << "one newline after the last line, as in English";
            const std::vector<std::string> lines = Lines(text);
            ASSERT_EQ(lines.size(), outline.size()) << "lines, against the English copy's";
            for (size_t i = 0; i < lines.size(); ++i) {
                EXPECT_EQ(Shape(lines[i]), Shape(outline[i]))
                    << "line " << i + 1 << ": " << lines[i];
                for (const char* verbatim : VERBATIM) {
                    if (outline[i].find(verbatim) == std::string::npos) continue;
                    EXPECT_NE(lines[i].find(verbatim), std::string::npos)
                        << "line " << i + 1 << " keeps \"" << verbatim << "\": " << lines[i];
                }
            }
        }
    }
}

}  // namespace
