// What garment copies and scene loads cost in pictures: nothing after the first.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/asset_cache.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game1/spawn_manager.h"
#include "support/game_fixture.h"

namespace {

constexpr const char* kScene = "Game1_CatchTheLaundry";

class GarmentAssetsTest : public GameFixture {
  protected:
    // What a garment copy draws with.
    struct Look {
        engine::Mesh* mesh = nullptr;
        engine::Material* material = nullptr;
        engine::Texture* texture = nullptr;
    };
    Look CopyOf(const engine::Prefab& garment) {
        engine::GameObject* copy = engine::Instantiate(garment, nullptr);
        auto* renderer = copy->GetComponentInChildren<engine::MeshRenderer>(true);
        EXPECT_TRUE(renderer);
        if (!renderer) return {};
        auto material = renderer->GetSharedMaterial();
        return {renderer->mesh.get(), material.get(), material->GetMainTexture().get()};
    }
    // Reads the pixels of every texture the scene's meshes draw with, as the
    // first draw would.
    void DecodeWhatIsDrawn() {
        for (auto* r : world.FindAll<engine::MeshRenderer>())
            for (const auto& m : r->sharedMaterials)
                if (m)
                    if (auto t = m->GetMainTexture()) t->GetImage();
    }
};

TEST_F(GarmentAssetsTest, CopiesOfAGarmentShareOneMeshMaterialAndDecodedTexture) {
    Boot(kScene);
    auto* spawner = world.FindFirst<SpawnManager>();
    ASSERT_TRUE(spawner);
    ASSERT_GE(spawner->clothObjectList.size(), 2u);
    std::set<engine::Texture*> textures;
    for (const engine::Prefab& garment : spawner->clothObjectList) {
        Look first = CopyOf(garment);
        ASSERT_TRUE(first.texture);
        first.texture->GetImage();
        const uint64_t decodes = engine::Image::DecodeCount();
        Look second = CopyOf(garment);
        EXPECT_EQ(second.mesh, first.mesh);
        EXPECT_EQ(second.material, first.material);
        EXPECT_EQ(second.texture, first.texture);
        second.texture->GetImage();
        EXPECT_EQ(engine::Image::DecodeCount(), decodes) << "a copy decodes nothing";
        textures.insert(first.texture);
    }
    EXPECT_EQ(textures.size(), spawner->clothObjectList.size()) << "each garment has its picture";
}

TEST_F(GarmentAssetsTest, LoadingTheSceneAgainLoadsAndDecodesNothing) {
    Boot(kScene);
    DecodeWhatIsDrawn();
    const auto misses = engine::AssetCache::Shared().GetStats().misses;
    const uint64_t decodes = engine::Image::DecodeCount();
    ASSERT_TRUE(world.LoadSceneNow(kScene));  // the next visit
    Step(2);
    DecodeWhatIsDrawn();
    EXPECT_EQ(engine::AssetCache::Shared().GetStats().misses, misses)
        << "every picture and mesh came from the cache";
    EXPECT_EQ(engine::Image::DecodeCount(), decodes);
}

}  // namespace
