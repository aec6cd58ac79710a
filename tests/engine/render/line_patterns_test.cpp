/*
 * Checks the generated dot and dash textures by reading the alpha of single texels on the middle
 * row of a tile, then checks that a line given the dotted pattern ends up with the same shared
 * texture and a tiling that fits its period. The texture tests read pixels straight from the CPU
 * image and need no World; the last test makes one to have a line to set up.
 */
#include "engine/render/line_patterns.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace {

using engine::Texture2D;

// Alpha along the middle row of a pattern tile, at a share of its length.
int AlphaAt(const Texture2D& t, float along) {
    // A share of 1.0 would land one past the last column, so the result is held to Width() - 1.
    const int x = std::min(static_cast<int>(along * t.Width()), t.Width() - 1);
    return t.GetImage().At(x, t.Height() / 2).a;
}

TEST(LinePatternsTest, DotIsRoundAndFollowedByAGap) {
    auto dots = engine::DotPatternTexture(2.0f);
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->Width(), 2 * dots->Height()) << "two line widths per tile";
    EXPECT_EQ(dots->wrapMode, engine::TextureWrapMode::Repeat);
    EXPECT_EQ(AlphaAt(*dots, 0.25f), 255) << "the dot's middle";
    EXPECT_EQ(AlphaAt(*dots, 0.75f), 0) << "the gap";
    // Round: as tall as it is long.
    const auto& image = dots->GetImage();
    // The tile is twice as wide as high, so column Height() / 2 is the quarter point, the dot's
    // middle; alpha above 127 counts as inside.
    int tall = 0, wide = 0;
    for (int y = 0; y < image.Height(); ++y) tall += image.At(image.Height() / 2, y).a > 127;
    for (int x = 0; x < image.Width(); ++x) wide += image.At(x, image.Height() / 2).a > 127;
    EXPECT_NEAR(tall, wide, 1);
    EXPECT_EQ(engine::DotPatternTexture(2.0f), dots) << "one texture per pattern";
}

TEST(LinePatternsTest, DashCoversItsShareOfTheTile) {
    auto dashes = engine::DashPatternTexture(0.5f, 4.0f);
    EXPECT_EQ(dashes->Width(), 4 * dashes->Height());
    EXPECT_EQ(AlphaAt(*dashes, 0.3f), 255);
    EXPECT_EQ(AlphaAt(*dashes, 0.75f), 0);
}

TEST(LinePatternsTest, LineRepeatsThePatternEveryPeriod) {
    engine::World world;
    auto* line = world.CreateGameObject("Guide")->AddComponent<engine::LineRenderer>();
    engine::SetDottedPattern(*line, 3.0f);
    EXPECT_EQ(line->textureMode, engine::LineTextureMode::Tile);
    engine::Material* m = line->GetMaterial();
    EXPECT_EQ(m->GetMainTexture(), engine::DotPatternTexture(3.0f));
    // A period of 3 line widths becomes a u scale of 1/3, so u runs through 3 before the tile
    // repeats.
    const glm::vec4 st = m->GetVector("_MainTex_ST");
    EXPECT_FLOAT_EQ(st.x, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(st.y, 1.0f);
}

}  // namespace
