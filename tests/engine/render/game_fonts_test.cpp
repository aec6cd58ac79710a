// The fonts the build ships draw every character of every text of the game,
// each from the first font that has it: Latin from DejaVu, Japanese from the
// cut-down Noto Sans CJK.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"

namespace {

namespace fs = std::filesystem;

struct GameText {
    std::string where;  // file and key
    std::string text;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every string of Text/*.json and every document of Option/*.txt, as built.
std::vector<GameText> GameTexts() {
    std::vector<GameText> out;
    const fs::path root = engine::Assets::Root();
    for (const auto& entry : fs::directory_iterator(root / "Text")) {
        if (entry.path().extension() != ".json") continue;
        const auto table = nlohmann::json::parse(ReadText(entry.path()));
        for (const auto& [key, value] : table.items())
            if (value.is_string())
                out.push_back({entry.path().filename().string() + " " + key, value});
    }
    for (const auto& entry : fs::directory_iterator(root / "Option"))
        if (entry.path().extension() == ".txt")
            out.push_back({entry.path().filename().string(), ReadText(entry.path())});
    return out;
}

TEST(GameFontsTest, EveryCharacterOfTheTextsComesFromAShippedFont) {
    auto font = engine::Font::Default();
    ASSERT_TRUE(font);
    ASSERT_EQ(font->Name(), "DejaVuSans-Bold");
    const std::vector<GameText> texts = GameTexts();
    ASSERT_FALSE(texts.empty()) << "no texts under " << engine::Assets::Root();
    int japanese = 0;
    engine::LogCapture log;
    for (const GameText& t : texts) {
        for (char32_t c : engine::DecodeUtf8(t.text)) {
            if (c == '\n' || c == '\r' || c == '\t') continue;
            const std::string face = font->FaceFor(c);
            EXPECT_NE(face, "") << t.where << ": U+" << std::hex << static_cast<uint32_t>(c);
            // Kana and ideographs: from the Japanese fallback.
            if (c >= 0x3000 && c < 0xA000) {
                EXPECT_EQ(face, "NotoSansCJKjp-Bold") << t.where;
                ++japanese;
            }
        }
        engine::TextSettings s;
        s.rect = {0, 0, 400, 4000};
        engine::TextLayout::Build(*font, t.text, 24, engine::Color::White(), s);
    }
    EXPECT_GT(japanese, 0) << "no Japanese text to draw";
    EXPECT_FALSE(log.Contains("No font has")) << log.Entries().front().message;
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Font"));
}

TEST(GameFontsTest, ACharacterNoFontHasIsReportedOnceAndDrawnAsTheReplacement) {
    auto font = engine::Font::Default();
    ASSERT_TRUE(font);
    engine::LogCapture log;
    const char32_t bubbles = U'\U0001FAE7';
    const engine::Font::Glyph* first = font->GetGlyph(bubbles, 31);
    ASSERT_TRUE(first);
    EXPECT_GT(first->advance, 0);
    font->GetGlyph(bubbles, 32);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "No font has the character U+1FAE7"));
}

}  // namespace
