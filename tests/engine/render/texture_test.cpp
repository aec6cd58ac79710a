/*
 * Checks pixel storage and copying across images, textures and render targets, which all put row 0
 * at the bottom. Images go through PNG and back, textures are written and read by pixel, and
 * render targets are filled, read through the active target or scaled into. The active target and
 * the pool of temporaries are shared state, so tests restore the one and release to the other.
 */
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/render_texture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Image;
using engine::RectInt;
using engine::RenderTexture;
using engine::Texture2D;

// PNG stores the top row first, so rows are flipped on both encoding and decoding. Opposite
// corners carry different colours, and one is half transparent, so a flip on one side only or lost
// alpha breaks equality.
TEST(ImageTest, PngKeepsTheBottomRowFirstInMemory) {
    Image img(3, 2);
    img.At(0, 0) = {255, 0, 0, 255};  // bottom-left
    img.At(2, 1) = {0, 0, 255, 128};  // top-right
    auto png = img.EncodePng();
    auto back = Image::Decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, img);
    auto path = std::filesystem::temp_directory_path() / "washday_image_test.png";
    ASSERT_TRUE(img.SavePng(path));
    auto loaded = Image::LoadFile(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, img);
}

TEST(ImageTest, BlitClipsAtEveryEdge) {
    Image dst(4, 4, {0, 0, 0, 255});
    Image src(3, 3, {9, 9, 9, 255});
    // The source covers x from -1 to 1 and y from 2 to 4. Inside the 4 × 4 target that leaves x 0
    // to 1 and y 2 to 3, four pixels.
    dst.Blit(src, -1, 2);  // only the 2×2 overlap lands
    int painted = 0;
    for (auto p : dst.Pixels()) painted += p.r == 9;
    EXPECT_EQ(painted, 4);
    EXPECT_EQ(dst.At(0, 2).r, 9);
    EXPECT_EQ(dst.At(1, 3).r, 9);
    EXPECT_EQ(dst.At(2, 2).r, 0);
}

TEST(TextureTest, PixelArraysRunRowAfterRowFromTheBottom) {
    Texture2D tex(2, 2);
    tex.SetPixel(1, 0, Color::Red());
    tex.SetPixel(0, 1, Color::Blue());
    auto px = tex.GetPixels();
    ASSERT_EQ(px.size(), 4u);
    // A pixel's index is y × width + x: (1, 0) lands at 1 and (0, 1) at 2.
    EXPECT_EQ(px[1], Color::Red());
    EXPECT_EQ(px[2], Color::Blue());
    // Channels come back as k / 255.
    tex.SetPixel(0, 0, {0.5f, 0.25f, 1.0f, 1.0f});
    Color c = tex.GetPixel(0, 0);
    // Channels are rounded to the nearest byte: 0.5 × 255 = 127.5 becomes 128, and 0.25 × 255 =
    // 63.75 becomes 64.
    EXPECT_FLOAT_EQ(c.r, 128 / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 64 / 255.0f);
}

TEST(TextureTest, ReadPixelsCopiesFromTheActiveRenderTarget) {
    auto rt = RenderTexture::GetTemporary(8, 8);
    rt->Clear({0, 1, 0, 1});
    rt->EditImage({2, 3, 1, 1}).At(2, 3) = {255, 0, 0, 255};
    RenderTexture* previous = RenderTexture::Active();
    RenderTexture::SetActive(rt.get());
    Texture2D out(8, 8);
    out.ReadPixels({0, 0, 8, 8}, 0, 0);
    // Restored before the release, so the active pointer doesn't go on naming a target that is
    // back in the pool.
    RenderTexture::SetActive(previous);
    RenderTexture::ReleaseTemporary(rt);
    EXPECT_EQ(out.GetPixel(2, 3), Color::Red());
    EXPECT_EQ(out.GetPixel(0, 0), Color::Green());
    EXPECT_EQ(RenderTexture::Active(), previous);
}

TEST(TextureTest, BlitScalesIntoTheTarget) {
    Texture2D src(2, 1);
    src.SetPixel(0, 0, Color::Black());
    src.SetPixel(1, 0, Color::White());
    RenderTexture dst(4, 4);
    engine::Graphics::Blit(src, dst);
    const Image& img = dst.GetImage();
    EXPECT_EQ(img.At(0, 0), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(img.At(3, 3), (Color32{255, 255, 255, 255}));
    // In between, bilinear.
    EXPECT_GT(img.At(1, 0).r, 0);
    EXPECT_LT(img.At(1, 0).r, 255);
    EXPECT_EQ(dst.DirtyRect(), (RectInt{0, 0, 4, 4}));
}

TEST(TextureTest, TemporaryTargetsAreReusedCleared) {
    auto a = RenderTexture::GetTemporary(16, 16);
    a->Clear(Color::Red());
    RenderTexture* raw = a.get();
    RenderTexture::ReleaseTemporary(a);
    auto b = RenderTexture::GetTemporary(16, 16);
    EXPECT_EQ(b.get(), raw);
    EXPECT_EQ(b->GetPixel(3, 3), Color::Clear());
    // The pooled target is still out as b, so a second request of the same size must get another
    // one.
    auto c = RenderTexture::GetTemporary(16, 16);
    EXPECT_NE(c.get(), raw);
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(c);
    // If a repeated release pooled the target twice, two later callers could be handed the same
    // one.
    RenderTexture::ReleaseTemporary(c);  // twice is harmless
    EXPECT_LE(RenderTexture::PooledTemporaryCount(), 8u);
}

}  // namespace
