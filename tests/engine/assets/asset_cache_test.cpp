#include "engine/assets/asset_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace {

using engine::AssetCache;

// A stand-in asset of a known size.
struct Blob {
    size_t bytes;
};

class AssetCacheTest : public ::testing::Test {
  protected:
    AssetCache cache;

    std::weak_ptr<Blob> Add(const char* path, size_t bytes) {
        auto blob = std::make_shared<Blob>(Blob{bytes});
        cache.Insert<Blob>(path, blob, [](const Blob& b) { return b.bytes; });
        return blob;  // the caller lets go at once
    }
};

TEST_F(AssetCacheTest, KeepsAnAssetNobodyHoldsWhileItFits) {
    cache.SetBudget(1000);
    std::weak_ptr<Blob> a = Add("a", 400);
    EXPECT_FALSE(a.expired());
    auto found = cache.Find<Blob>("a");
    EXPECT_EQ(found, a.lock());
    EXPECT_EQ(cache.GetStats().hits, 1u);
    EXPECT_EQ(cache.Find<Blob>("b"), nullptr);
    EXPECT_EQ(cache.GetStats().misses, 1u);
}

TEST_F(AssetCacheTest, PastTheBudgetTheLeastRecentlyUsedIsFreed) {
    cache.SetBudget(1000);
    std::weak_ptr<Blob> a = Add("a", 400);
    std::weak_ptr<Blob> b = Add("b", 400);
    cache.Find<Blob>("a");  // a is now more recent than b
    std::weak_ptr<Blob> c = Add("c", 400);
    EXPECT_TRUE(b.expired()) << "the least recently used entry goes first";
    EXPECT_FALSE(a.expired());
    EXPECT_FALSE(c.expired());
    EXPECT_EQ(cache.Find<Blob>("b"), nullptr);
    EXPECT_EQ(cache.Bytes(), 800u);
    EXPECT_EQ(cache.GetStats().evictions, 1u);
}

TEST_F(AssetCacheTest, AnAssetStillInUseIsNeverFreed) {
    cache.SetBudget(1000);
    Add("a", 400);
    std::shared_ptr<Blob> held = cache.Find<Blob>("a");
    std::weak_ptr<Blob> b = Add("b", 400);
    cache.Find<Blob>("b");
    std::weak_ptr<Blob> c = Add("c", 400);
    // "a" is the oldest but a user holds it: "b" goes instead.
    EXPECT_EQ(cache.Find<Blob>("a"), held);
    EXPECT_TRUE(b.expired());
    EXPECT_FALSE(c.expired());
    // Nothing fits under a tiny budget, yet the held asset stays.
    cache.SetBudget(1);
    EXPECT_EQ(cache.Find<Blob>("a"), held);
    EXPECT_TRUE(c.expired());
    EXPECT_EQ(cache.Count(), 1u);
}

TEST_F(AssetCacheTest, SizesAreWeighedAsTheyAreNow) {
    // A picture weighs its file bytes until it is decoded, then its pixels.
    cache.SetBudget(1000);
    auto growing = std::make_shared<Blob>(Blob{100});
    cache.Insert<Blob>("grows", growing, [](const Blob& b) { return b.bytes; });
    std::weak_ptr<Blob> other = Add("other", 400);
    growing->bytes = 900;
    EXPECT_EQ(cache.Bytes(), 1300u);
    cache.Trim();
    EXPECT_TRUE(other.expired());
}

TEST_F(AssetCacheTest, TypesDoNotShareAPath) {
    Add("Meshes/Shirt", 10);
    EXPECT_EQ(cache.Find<int>("Meshes/Shirt"), nullptr);
    EXPECT_NE(cache.Find<Blob>("Meshes/Shirt"), nullptr);
}

TEST(AssetCacheBudgetTest, TheBudgetFollowsTheDevicesMemory) {
    constexpr uint64_t MB = uint64_t{1} << 20, GB = uint64_t{1} << 30;
    struct Case {
        uint64_t device;
        size_t budget;
    } cases[] = {
        {0, AssetCache::DEFAULT_BUDGET_BYTES},  // unknown: the full budget
        {GB / 2, AssetCache::MIN_BUDGET_BYTES},
        {1 * GB, 16 * MB},
        {GB + GB / 2, 24 * MB},
        {2 * GB, 32 * MB},
        {4 * GB, 32 * MB},
        {64 * GB, AssetCache::DEFAULT_BUDGET_BYTES},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssetCache::BudgetForDevice(c.device), c.budget) << c.device;
    // This machine says how much it has, and the shared cache is sized by it.
    EXPECT_GT(AssetCache::DeviceMemoryBytes(), 0u);
    EXPECT_EQ(AssetCache::Shared().Budget(),
              AssetCache::BudgetForDevice(AssetCache::DeviceMemoryBytes()));
}

TEST(AssetCacheSceneTest, ASceneLoadLetsGoOfWhatOnlyTheOldSceneUsedPastTheBudget) {
    AssetCache& cache = AssetCache::Shared();
    const size_t budget = cache.Budget();
    cache.Clear();
    cache.SetBudget(64);
    engine::World world;
    world.RegisterScene("Old", [](engine::Scene&) {});
    world.RegisterScene("New", [](engine::Scene&) {});
    world.LoadSceneNow("Old");
    auto picture = std::make_shared<Blob>(Blob{100});
    std::weak_ptr<Blob> weak = picture;
    cache.Insert<Blob>("Pictures/Old", picture, [](const Blob& b) { return b.bytes; });
    EXPECT_FALSE(weak.expired()) << "in use: kept past the budget";
    picture.reset();  // the old scene is done with it
    EXPECT_FALSE(weak.expired()) << "nothing was added since";
    // The next scene's pictures are all cached (nothing is added), yet the
    // one no scene uses goes.
    world.LoadSceneNow("New");
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(cache.Count(), 0u);
    cache.SetBudget(budget);
}

}  // namespace
