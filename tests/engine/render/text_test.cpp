/*
 * Checks the path from marked-up text to placed glyph quads, reading results on the CPU without
 * opening a graphics context. Markup is parsed into runs of one size and colour, and a layout
 * places them using glyphs that the font draws into its atlas on demand. A layout records the
 * atlas generation it was built against, and a mismatch means that its texture coordinates are out
 * of date. Tests that fill or grow the atlas load a font of their own, since the others share one
 * whose glyphs stay between tests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"

namespace {

using engine::Color;
using engine::Font;
using engine::RichText;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextRun;
using engine::TextSettings;

// Built on the first call and kept for the whole run, a null result included, so tests check the
// pointer before using it.
std::shared_ptr<Font> TestFont() {
    static std::shared_ptr<Font> font = [] {
        if (auto f = Font::Default()) return f;
        // The build copies the font into the assets; fall back to the system copy.
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        return Font::FromMemory(std::move(bytes), "DejaVuSans-Bold");
    }();
    return font;
}

// Sizes are relative to a base of 20, so 50% gives 10. A colour's optional last pair of digits is
// alpha (80 hex is 128 of 255), and a tag left open lasts to the end.
TEST(RichTextTest, ParsesSizeAndColourMarkup) {
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    const Color base{1, 1, 1, 1};
    const Color red{1, 0, 0, 1};
    const Case cases[] = {
        {"plain", {{"plain", 20, base}}},
        {"a<size=40>B</size>c", {{"a", 20, base}, {"B", 40, base}, {"c", 20, base}}},
        {"<color=#FF0000>hot</color> cold", {{"hot", 20, red}, {" cold", 20, base}}},
        {"<size=50%><color=red>x</color></size>", {{"x", 10, red}}},
        {"<color=#ff000080>x", {{"x", 20, {1, 0, 0, 128 / 255.0f}}}},
        {"1<br>2", {{"1\n2", 20, base}}},
        {"<b>bold</b>", {{"bold", 20, base}}},
        // Not markup: kept as text.
        {"a < b <size=x> <color=#zz>", {{"a < b <size=x> <color=#zz>", 20, base}}},
        // Unbalanced closings are ignored.
        {"</size>z", {{"z", 20, base}}},
    };
    for (const Case& c : cases) {
        auto runs = RichText::Parse(c.markup, 20, base);
        // The counts must match before the loop, which indexes both lists with the same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.markup;
            EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size) << c.markup;
            EXPECT_EQ(runs[i].color, c.runs[i].color) << c.markup;
        }
    }
    EXPECT_EQ(RichText::StripTags("<size=30>LEVEL</size> <color=#00ff00>12</color>"), "LEVEL 12");
}

TEST(FontTest, GlyphsLandInTheAtlasAndMeasureGrowsWithText) {
    auto font = TestFont();
    ASSERT_TRUE(font);
    const Font::Glyph* g = font->GetGlyph('W', 32);
    ASSERT_TRUE(g);
    EXPECT_GT(g->size.x, 10);
    EXPECT_GT(g->advance, 10);
    // The glyph's pixels are in the atlas where its uv says.
    const auto& img = font->Atlas()->GetImage();
    // The uv rectangle is in fractions of the atlas, so multiplying by its size gives pixels. The
    // loop walks down the glyph's middle column and counts texels more than half opaque.
    int cx = static_cast<int>((g->uv.x + g->uv.width * 0.5f) * img.Width());
    int covered = 0;
    for (int y = static_cast<int>(g->uv.y * img.Height());
         y < (g->uv.y + g->uv.height) * img.Height(); ++y)
        covered += img.At(cx, y).a > 128;
    EXPECT_GT(covered, 5);
    EXPECT_EQ(font->GetGlyph('W', 32), g);  // cached

    glm::vec2 one = font->Measure("LEVEL", 32);
    glm::vec2 two = font->Measure("LEVEL LEVEL", 32);
    // More than twice as wide, because the space between the words has an advance too.
    EXPECT_GT(two.x, one.x * 2);
    EXPECT_NEAR(font->Measure("a\nb", 32).y, 2 * font->GetMetrics(32).lineHeight, 1e-3f);
    EXPECT_NEAR(font->Measure("LEVEL", 64).x, one.x * 2, one.x * 0.1f);
    const Font::Glyph* outlined = font->GetGlyph('W', 32, 3);
    ASSERT_TRUE(outlined);
    EXPECT_GT(outlined->size.x, g->size.x + 4);
}

TEST(TextLayoutTest, WrapsAlignsAndKeepsMargins) {
    auto font = TestFont();
    ASSERT_TRUE(font);
    TextSettings s;
    s.rect = {100, 200, 300, 400};
    s.alignment = TextAnchor::UpperLeft;
    // The order is left, top, right, bottom, and y grows upwards. The text must stay between x =
    // 100 + 20 = 120 and 100 + 300 - 10 = 390, and below y = 200 + 400 - 30 = 570; the checks
    // allow a pixel or two more.
    s.margins = {20, 30, 10, 0};
    TextLayout l =
        TextLayout::Build(*font, "Iron the shirt until it is smooth", 40, Color::White(), s);
    EXPECT_GT(l.lineCount, 1);
    for (const auto& g : l.glyphs) {
        EXPECT_GE(g.min.x, 120 - 2);
        EXPECT_LE(g.max.x, 390 + 2);
        EXPECT_LE(g.max.y, 570 + 1);
    }
    // Centred text sits around the middle of the rectangle.
    s.alignment = TextAnchor::MiddleCenter;
    s.margins = {};
    TextLayout c = TextLayout::Build(*font, "OK", 40, Color::White(), s);
    EXPECT_EQ(c.lineCount, 1);
    EXPECT_NEAR(c.bounds.Center().x, 250, 2);
    EXPECT_NEAR(c.bounds.Center().y, 400, 3);
    // Rich runs keep their colours; an outline adds quads beneath.
    s.outline = 3;
    std::vector<TextRun> runs = {{"A", 40, Color::Red()}, {"B", 40, Color::Blue()}};
    TextLayout r = TextLayout::Build(*font, runs, s);
    // Two letters give two outline quads and two fills. The outlines come first so that the fills
    // are drawn over them.
    ASSERT_EQ(r.glyphs.size(), 4u);
    EXPECT_EQ(r.glyphs[0].color, Color::Black());
    EXPECT_EQ(r.glyphs[2].color, Color::Red());
    EXPECT_EQ(r.glyphs[3].color, Color::Blue());
}

TEST(TextLayoutTest, ShrinkToFitScalesDownLongText) {
    auto font = TestFont();
    ASSERT_TRUE(font);
    TextSettings s;
    s.rect = {0, 0, 200, 60};
    // Without wrapping, the caption has to fit the 200 units on one line, which only a smaller
    // scale can do.
    s.wrap = false;
    s.shrinkToFit = true;
    s.minSize = 10;
    TextLayout l = TextLayout::Build(*font, "A rather long caption", 48, Color::White(), s);
    EXPECT_LT(l.scale, 1.0f);
    EXPECT_LE(l.bounds.width, 201);
}

// A font of its own, with an empty atlas, from the game's font file.
std::shared_ptr<Font> FreshFont() {
    auto path = engine::Assets::Resolve("Fonts/DejaVuSans-Bold");
    std::ifstream in(path ? path->string() : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                     std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return Font::FromMemory(std::move(bytes), "DejaVuSans-Bold");
}

TEST(TextLayoutTest, HugeOutlinedLabelSurvivesTheAtlasFillingUp) {
    auto font = FreshFont();
    ASSERT_TRUE(font);
    TextSettings s;
    s.rect = {0, 0, 4000, 4000};
    s.outline = 4;
    const std::string text = "The quick brown fox jumps over the lazy dog, THE QUICK BROWN FOX!!";
    ASSERT_EQ(text.size(), 66u);
    // Its glyphs at 300 px do not all fit one atlas: it is emptied mid-layout.
    TextLayout l = TextLayout::Build(*font, text, 300, Color::White(), s);
    EXPECT_GT(font->AtlasGeneration(), 1u);
    // The layout must match the atlas as it is now; quads placed before the emptying would point
    // at glyphs no longer there.
    EXPECT_EQ(l.atlasGeneration, font->AtlasGeneration());
    EXPECT_FALSE(l.glyphs.empty());
    for (const engine::LaidGlyph& g : l.glyphs) {
        EXPECT_GE(g.uv.x, 0.0f);
        EXPECT_LE(g.uv.x + g.uv.width, 1.0f);
        EXPECT_GT(g.max.x, g.min.x);
    }
    // A label that fits is laid out whole again afterwards.
    TextLayout small = TextLayout::Build(*font, "Next", 40, Color::White(), s);
    // Four letters, each with an outline and a fill.
    EXPECT_EQ(small.glyphs.size(), 8u);
    EXPECT_EQ(small.atlasGeneration, font->AtlasGeneration());
}

TEST(TextLayoutTest, ALayoutFromBeforeTheAtlasGrewIsStale) {
    auto font = FreshFont();
    ASSERT_TRUE(font);
    TextSettings s;
    s.rect = {0, 0, 4000, 4000};
    TextLayout before = TextLayout::Build(*font, "Hello", 40, Color::White(), s);
    const int side = font->Atlas()->Width();
    // Big glyphs that need a larger atlas, but not an emptied one.
    TextLayout across =
        TextLayout::Build(*font, "abcdefghijklmnopqrstuvwxyz", 150, Color::White(), s);
    ASSERT_GT(font->Atlas()->Width(), side);
    // Texture coordinates are fractions of the atlas: pixel 64 is 0.125 of 512 but 0.0625 of 1024,
    // so growth alone makes older layouts wrong.
    EXPECT_NE(before.atlasGeneration, font->AtlasGeneration()) << "labels lay out again";
    ASSERT_EQ(across.atlasGeneration, font->AtlasGeneration());
    ASSERT_EQ(across.glyphs.size(), 26u);
}

TEST(FontTest, MissingOrBrokenFontIsReportedOnceAndASystemFontStandsIn) {
    const auto root = std::filesystem::temp_directory_path() / "washday-font-test-assets";
    std::filesystem::create_directories(root / "Fonts");
    { std::ofstream(root / "Fonts" / "Broken.ttf") << "not a font"; }
    // The asset root is shared by the whole process, and FreshFont resolves through it, so it is
    // put back at the end.
    const auto oldRoot = engine::Assets::Root();
    engine::Assets::SetRoot(root);
    for (const char* asset : {"Fonts/Missing", "Fonts/Broken"}) {
        SCOPED_TRACE(asset);
        engine::LogCapture log;
        auto first = Font::Load(asset);
        const size_t reported = log.Entries().size();
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "can't be used"));
        for (int frame = 0; frame < 50; ++frame) EXPECT_EQ(Font::Load(asset), first);
        EXPECT_EQ(log.Entries().size(), reported);
        ASSERT_TRUE(first) << "no system font on this machine";
        EXPECT_NE(first->GetGlyph('A', 24), nullptr);
    }
    engine::Assets::SetRoot(oldRoot);
    std::filesystem::remove_all(root);
}

}  // namespace
