// Pictures from the asset store: shared through the asset cache and decoded
// only when their pixels are first needed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/assets/language.h"
#include "engine/log/log.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace {

using engine::AssetCache;
using engine::Assets;
using engine::Image;
using engine::Texture2D;

class TextureLoadTest : public ::testing::Test {
  protected:
    std::filesystem::path root;
    std::filesystem::path previousRoot;

    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("washday-texture-load-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root / "Pictures");
        previousRoot = Assets::Root();
        Assets::SetRoot(root);
        AssetCache::Shared().Clear();
        AssetCache::Shared().SetBudget(AssetCache::DEFAULT_BUDGET_BYTES);
    }
    void TearDown() override {
        engine::Language::SetCurrent("en");
        AssetCache::Shared().Clear();
        AssetCache::Shared().SetBudget(AssetCache::DEFAULT_BUDGET_BYTES);
        Assets::SetRoot(previousRoot);
        std::filesystem::remove_all(root);
    }
    // A w × h picture, red at the bottom-left pixel, in the asset folder.
    void WritePicture(const std::string& name, int w, int h) {
        Image img(w, h, {10, 20, 30, 255});
        img.At(0, 0) = {255, 0, 0, 255};
        ASSERT_TRUE(img.SavePng(root / "Pictures" / (name + ".png")));
    }
    // A 4 × 4 picture of one colour at `path` under the asset folder.
    void WriteSolid(const std::string& path, engine::Color32 colour) {
        std::filesystem::create_directories((root / path).parent_path());
        ASSERT_TRUE(Image(4, 4, colour).SavePng(root / (path + ".png")));
    }
};

TEST_F(TextureLoadTest, SizeComesFromTheHeaderAndPixelsDecodeOnFirstRead) {
    WritePicture("banner", 48, 16);
    const uint64_t before = Image::DecodeCount();
    auto t = Texture2D::Load("Pictures/banner");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 48);
    EXPECT_EQ(t->Height(), 16);
    EXPECT_FALSE(t->IsDecoded());
    EXPECT_EQ(Image::DecodeCount(), before) << "loading alone decodes nothing";
    EXPECT_EQ(t->GetPixel(0, 0), engine::Color::FromBytes(255, 0, 0));
    EXPECT_TRUE(t->IsDecoded());
    EXPECT_EQ(Image::DecodeCount(), before + 1);
    t->GetPixels32();
    EXPECT_EQ(Image::DecodeCount(), before + 1) << "decoded once";
}

// The browser's package ships opaque pictures as JPEG under the same name.
TEST_F(TextureLoadTest, APictureShippedAsJpegLoadsByItsName) {
    // 16 x 8, red on the left half, blue on the right (quality 95).
    const unsigned char jpeg[] = {
        0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00,
        0x01, 0x00, 0x01, 0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x02, 0x01, 0x01, 0x01, 0x01,
        0x01, 0x02, 0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x04, 0x03, 0x02, 0x02, 0x02,
        0x02, 0x05, 0x04, 0x04, 0x03, 0x04, 0x06, 0x05, 0x06, 0x06, 0x06, 0x05, 0x06, 0x06, 0x06,
        0x07, 0x09, 0x08, 0x06, 0x07, 0x09, 0x07, 0x06, 0x06, 0x08, 0x0b, 0x08, 0x09, 0x0a, 0x0a,
        0x0a, 0x0a, 0x0a, 0x06, 0x08, 0x0b, 0x0c, 0x0b, 0x0a, 0x0c, 0x09, 0x0a, 0x0a, 0x0a, 0xff,
        0xdb, 0x00, 0x43, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x05, 0x03, 0x03, 0x05, 0x0a,
        0x07, 0x06, 0x07, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
        0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
        0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
        0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x00, 0x08,
        0x00, 0x10, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xc4, 0x00,
        0x16, 0x00, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x07, 0x08, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xc4,
        0x00, 0x15, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x07, 0x08, 0xff, 0xc4, 0x00, 0x18, 0x11, 0x00, 0x02, 0x03, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x45,
        0x84, 0xc4, 0xff, 0xda, 0x00, 0x0c, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3f,
        0x00, 0xce, 0x68, 0xb8, 0x14, 0x13, 0x89, 0xca, 0xda, 0x0a, 0x09, 0xd4, 0x81, 0xb5, 0x9c,
        0xff, 0xd9};
    {
        std::ofstream out(root / "Pictures" / "wall.jpg", std::ios::binary);
        out.write(reinterpret_cast<const char*>(jpeg), sizeof jpeg);
    }
    auto t = Texture2D::Load("Pictures/wall");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 16);
    EXPECT_EQ(t->Height(), 8);
    const engine::Color left = t->GetPixel(2, 4), right = t->GetPixel(13, 4);
    EXPECT_GT(left.r, 0.75f);
    EXPECT_LT(left.b, 0.25f);
    EXPECT_GT(right.b, 0.65f);
    EXPECT_LT(right.r, 0.25f);
}

TEST_F(TextureLoadTest, EveryLoadSharesOneDecodedTextureEvenAfterAllUsersLetGo) {
    WritePicture("shirt", 8, 8);
    const uint64_t before = Image::DecodeCount();
    std::weak_ptr<Texture2D> first;
    {
        auto a = Texture2D::Load("Pictures/shirt");
        auto b = Texture2D::Load("Pictures/shirt");
        EXPECT_EQ(a, b);
        a->GetImage();
        first = a;
    }
    // Nobody holds it now (the previous garment is gone); the next copy
    // still gets the same, already decoded texture.
    auto again = Texture2D::Load("Pictures/shirt");
    EXPECT_EQ(again, first.lock());
    EXPECT_TRUE(again->IsDecoded());
    again->GetImage();
    EXPECT_EQ(Image::DecodeCount(), before + 1);
}

TEST_F(TextureLoadTest, APictureWithWordsComesInThePlayersLanguageWhereItHasACopy) {
    const engine::Color32 english{200, 40, 40, 255}, japanese{40, 40, 200, 255};
    WriteSolid("Textures/Captions/great", english);
    WriteSolid("Textures/Captions/ja/great", japanese);
    WriteSolid("Textures/Captions/nice", english);
    auto colourOf = [](const char* path) {
        auto t = Texture2D::Load(path);
        return t ? t->GetImage().At(1, 1) : engine::Color32{};
    };
    // English first, so the cache already holds the English copy.
    EXPECT_EQ(colourOf("Textures/Captions/great"), english);
    engine::Language::SetCurrent("ja");
    EXPECT_EQ(colourOf("Textures/Captions/great"), japanese);
    EXPECT_EQ(colourOf("Textures/Captions/nice"), english) << "no Japanese copy: the English one";
    EXPECT_EQ(Texture2D::Load("Textures/Captions/great")->name, "great");
    engine::Language::SetCurrent("es");
    EXPECT_EQ(colourOf("Textures/Captions/great"), english) << "no Spanish copy";
}

TEST_F(TextureLoadTest, PastTheBudgetTheLeastRecentlyUsedPictureIsFreed) {
    for (const char* name : {"older", "newer", "held", "extra"}) WritePicture(name, 32, 32);
    AssetCache::Shared().SetBudget(9000);  // two decoded 32 × 32 pictures fit, not three
    auto loadDecoded = [](const char* path) {
        auto t = Texture2D::Load(path);
        t->GetImage();
        return std::weak_ptr<Texture2D>(t);
    };
    std::weak_ptr<Texture2D> older = loadDecoded("Pictures/older");
    std::weak_ptr<Texture2D> newer = loadDecoded("Pictures/newer");
    Texture2D::Load("Pictures/older");  // used again: "newer" is now the least recent
    auto held = Texture2D::Load("Pictures/held");
    held->GetImage();
    Texture2D::Load("Pictures/extra");  // over budget now: something must go
    EXPECT_TRUE(newer.expired());
    EXPECT_FALSE(older.expired());
    EXPECT_LE(AssetCache::Shared().Bytes(), 9000u);
    // The one still in use stays, however small the budget.
    AssetCache::Shared().SetBudget(0);
    EXPECT_TRUE(older.expired());
    EXPECT_EQ(Texture2D::Load("Pictures/held"), held);
}

TEST_F(TextureLoadTest, APictureThatIsNoPictureLoadsAsNothing) {
    std::filesystem::create_directories(root / "Pictures");
    {
        std::FILE* f = std::fopen((root / "Pictures" / "broken.png").c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("not a png", f);
        std::fclose(f);
    }
    engine::LogCapture log;
    EXPECT_EQ(Texture2D::Load("Pictures/broken"), nullptr);
    EXPECT_TRUE(log.Contains("Texture could not be decoded: Pictures/broken"));
}

TEST_F(TextureLoadTest, MeshesAreSharedAcrossLoads) {
    std::FILE* f = std::fopen((root / "tri.obj").c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", f);
    std::fclose(f);
    std::weak_ptr<engine::Mesh> first = engine::Mesh::Load("tri");
    ASSERT_FALSE(first.expired());
    EXPECT_EQ(engine::Mesh::Load("tri"), first.lock());
}

}  // namespace
