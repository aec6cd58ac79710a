// Where lines break (Japanese, Spanish, English) and how lines that mix the
// game's Latin font with its Japanese fallback are measured.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"

namespace {

using engine::Color;
using engine::Font;
using engine::TextLayout;
using engine::TextSettings;

constexpr const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The whole Japanese face (fonts-noto-cjk): the test sentences use characters
// the game's own texts (and so its cut-down copy of the face) may not.
constexpr const char* NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// DejaVu Sans Bold with the Japanese face of Noto Sans CJK Bold behind it.
std::shared_ptr<Font> MixedFont() {
    static std::shared_ptr<Font> font = [] {
        auto f = Font::FromMemory(ReadFile(DEJAVU), "DejaVuSans-Bold");
        if (f && !f->AddFallback(ReadFile(NOTO_CJK), "NotoSansCJK-Bold")) f = nullptr;
        return f;
    }();
    return font;
}

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The text of each laid-out line, spaces at its end left out.
std::vector<std::string> Lines(const TextLayout& layout, const std::string& text) {
    const std::u32string chars = engine::DecodeUtf8(text);
    std::vector<size_t> starts{0};
    starts.insert(starts.end(), layout.lineStarts.begin(), layout.lineStarts.end());
    starts.push_back(chars.size());
    std::vector<std::string> lines;
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        std::u32string line = chars.substr(starts[i], starts[i + 1] - starts[i]);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.pop_back();
        lines.push_back(Utf8(line));
    }
    return lines;
}

constexpr float SIZE = 20;  // pixels: a Japanese character is 20 across

TEST(LineBreakTest, WrapsAtTheOpportunitiesOfEachLanguage) {
    auto font = MixedFont();
    ASSERT_TRUE(font) << "needs fonts-dejavu-core and fonts-noto-cjk";
    struct Case {
        const char* language;
        const char* text;
        // The box is this text's width (plus a hair), or `ems` Japanese characters.
        const char* widthOf;
        int ems;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Between any two characters, but no line starts with closing
        // punctuation (。」、) or a small kana, and 「 stays with what follows.
        {"ja",
         "今日は「ありがとう。」と言った。",
         nullptr,
         5,
         {"今日は「あ", "りがと", "う。」と", "言った。"}},
        {"ja", "コーヒーをのみました。", nullptr, 3, {"コー", "ヒーを", "のみま", "した。"}},
        {"ja", "あさ、ひる、よる", nullptr, 2, {"あ", "さ、", "ひ", "る、", "よる"}},
        // Spanish: at spaces only; ¡ and ¿ open their words and stay with them.
        {"es",
         "¡Hola! ¿Quieres lavar la ropa?",
         "¡Hola! ¿Qui",
         0,
         {"¡Hola!", "¿Quieres", "lavar la", "ropa?"}},
        {"es",
         "Ropa franco-española limpísima",
         "Ropa franco-esp",
         0,
         {"Ropa franco-", "española", "limpísima"}},
        // English: at spaces and after hyphens, never inside a word.
        {"en",
         "Tap the well-known basket to start",
         "Tap the well-kn",
         0,
         {"Tap the well-", "known basket", "to start"}},
        {"en", "Wash\nthe shirts", "Wash the shirts", 0, {"Wash", "the shirts"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings s;
        s.language = c.language;
        s.alignment = engine::TextAnchor::UpperLeft;
        const float width = c.widthOf ? font->Measure(c.widthOf, SIZE).x : c.ems * SIZE;
        s.rect = {0, 0, width + 0.5f, 1000};
        const TextLayout layout = TextLayout::Build(*font, c.text, SIZE, Color::White(), s);
        EXPECT_EQ(Lines(layout, c.text), c.lines);
        EXPECT_FALSE(layout.splitWord);
        EXPECT_LE(layout.bounds.width, width + 0.5f);
    }
}

TEST(LineBreakTest, AWordWiderThanTheBoxShrinksTheTextWhenAllowedElseItIsSplit) {
    auto font = MixedFont();
    ASSERT_TRUE(font);
    const std::string text = "Electrodomésticos";
    TextSettings s;
    s.language = "es";
    s.rect = {0, 0, font->Measure(text, 40).x * 0.7f, 200};
    const TextLayout split = TextLayout::Build(*font, text, 40, Color::White(), s);
    EXPECT_TRUE(split.splitWord);
    EXPECT_EQ(split.lineCount, 2);

    s.shrinkToFit = true;
    s.minSize = 10;
    const TextLayout shrunk = TextLayout::Build(*font, text, 40, Color::White(), s);
    EXPECT_FALSE(shrunk.splitWord);
    EXPECT_EQ(shrunk.lineCount, 1);
    EXPECT_LT(shrunk.scale, 0.75f);
    EXPECT_LE(shrunk.bounds.width, s.rect.width);
}

TEST(LineBreakTest, MixedScriptLinesShareTheLatinFontsBaselineAndHeight) {
    auto font = MixedFont();
    ASSERT_TRUE(font);
    auto latinOnly = Font::FromMemory(ReadFile(DEJAVU), "DejaVuSans-Bold");
    ASSERT_TRUE(latinOnly);
    // The Japanese characters come from the fallback, at one em each.
    EXPECT_EQ(font->FaceFor(U'W'), "DejaVuSans-Bold");
    EXPECT_EQ(font->FaceFor(U'洗'), "NotoSansCJK-Bold");
    EXPECT_EQ(font->FaceFor(U'\U0001FAE7'), "");  // a character neither has
    const Font::Glyph* wash = font->GetGlyph(U'洗', 40);
    ASSERT_TRUE(wash);
    EXPECT_FLOAT_EQ(wash->advance, 40);
    EXPECT_GT(wash->size.x, 20);

    TextSettings s;
    s.rect = {0, 0, 1000, 200};
    s.alignment = engine::TextAnchor::UpperLeft;
    const TextLayout latin = TextLayout::Build(*font, "Wash", 40, Color::White(), s);
    const TextLayout mixed = TextLayout::Build(*font, "Wash 洗濯 ¡Sí!", 40, Color::White(), s);
    ASSERT_EQ(mixed.lineCount, 1);
    // One line high, as the Latin font's metrics say, whatever the characters.
    const Font::Metrics m = latinOnly->GetMetrics(40);
    EXPECT_FLOAT_EQ(mixed.bounds.height, m.ascender - m.descender);
    EXPECT_FLOAT_EQ(mixed.bounds.height, latin.bounds.height);
    // 'W' sits on the same baseline in both lines.
    ASSERT_FALSE(latin.glyphs.empty());
    EXPECT_FLOAT_EQ(mixed.glyphs.front().min.y, latin.glyphs.front().min.y);
    // The width adds up: no kerning across fonts.
    const float parts = font->Measure("Wash ", 40).x + 2 * 40 + font->Measure(" ¡Sí!", 40).x;
    EXPECT_NEAR(mixed.bounds.width, parts, 0.01f);
    // All from one atlas.
    EXPECT_EQ(mixed.atlas, font->Atlas());
}

}  // namespace
