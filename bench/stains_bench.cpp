// Budgets of the stain game.
// - One scrub on a 1024 × 1024 stain layer: at most 0.05 ms. It edits the
//   40 × 40 block under the soap in place and marks only that block for
//   upload; a copy of the whole layer is measured beside it for scale.
// - GenerateStains (the blank layer and the stains, painted through the
//   camera's rays) on the game's garment: at most 5 ms.
// - The clean-share measurement on a 1024 × 1024 layer, for reference.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/paint/paint_canvas.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "game5/create_stains.h"
#include "game5/stain_layer.h"

namespace {

using namespace engine;

// A layer half covered in a stain, the rest clear.
std::shared_ptr<RenderTexture> StainedLayer(int size) {
    auto layer = std::make_shared<RenderTexture>(size, size, 32);
    Image& image = layer->EditImage();
    image.Fill({255, 255, 255, 0});
    image.FillRect({0, 0, size, size / 2}, {120, 70, 30, 230});
    return layer;
}

void BM_ScrubOneFrame(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    auto layer = StainedLayer(size);
    float t = 0;
    for (auto _ : state) {
        t += 0.013f;
        const glm::vec2 uv{0.5f + 0.4f * std::sin(t * 3.1f), 0.5f + 0.4f * std::cos(t * 1.7f)};
        const RectInt block = stain_layer::ScrubBlock({size, size}, uv);
        // What RemoveStainsController::RemoveStains does with the paint main texture.
        const bool dirt = stain_layer::ScrubDisc(layer->EditImage(block), block, 0.2f, 0.3f);
        benchmark::DoNotOptimize(dirt);
    }
    const RectInt last = stain_layer::ScrubBlock({size, size}, {0.5f, 0.5f});
    state.counters["block texels"] = static_cast<double>(last.width * last.height);
}
BENCHMARK(BM_ScrubOneFrame)->Arg(200)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

// For scale: reading the 1024 layer back and writing it again.
void BM_LayerCopy(benchmark::State& state) {
    auto layer = StainedLayer(1024);
    Image copy(1024, 1024);
    for (auto _ : state) {
        std::memcpy(copy.Data(), layer->GetImage().Data(), copy.Pixels().size_bytes());
        std::memcpy(layer->EditImage().Data(), copy.Data(), copy.Pixels().size_bytes());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayerCopy)->Unit(benchmark::kMicrosecond);

void BM_CountCleaned(benchmark::State& state) {
    auto layer = StainedLayer(1024);
    std::vector<int> judged;
    for (int i = 0; i < 1024 * 512; ++i) judged.push_back(i);
    int count = 0;
    for (auto _ : state) {
        count = stain_layer::CountCleaned(layer->GetImage().Pixels(), judged, 2, 0.3f);
        benchmark::DoNotOptimize(count);
    }
    state.counters["judged"] = static_cast<double>(judged.size());
}
BENCHMARK(BM_CountCleaned)->Unit(benchmark::kMicrosecond);

// The game's set-up: a camera above a 4 × 4 garment sheet with a collision
// mesh and a canvas, and the scene's stain maker (four stains of the shipped
// brushes, a quarter to a third of the garment wide).
struct WashCorner {
    World world;
    GameObject* cloth = nullptr;
    CreateStains* stains = nullptr;

    WashCorner() {
        Assets::SetRoot(WASHDAY_BENCH_ASSET_DIR);
        world.BeginConstruction();
        GameObject* cam = world.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.localPosition = {0.0f, 7.4f, -3.0f};
        cam->transform.SetEulerAngles({65.0f, 0.0f, 0.0f});
        cam->AddComponent<Camera>()->fieldOfView = 50.0f;
        cloth = world.CreateGameObject("Garment");
        cloth->transform.localPosition = {0.0f, 0.03f, 0.4f};
        auto mesh = MeshPrimitives::Plane(4.0f, 4.0f, 32, 32);
        auto material = std::make_shared<Material>("Cloth/Stained", "tee");
        material->SetTexture("_SubTex", Texture2D::Load("Textures/Washing/tee"));
        auto* r = cloth->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(material);
        CollisionMesh c;
        c.positions = mesh->vertices;
        c.indices = mesh->GetTriangles(0);
        c.uvs = mesh->uv;
        cloth->AddComponent<MeshCollider>()->SetMesh(c);
        cloth->AddComponent<PaintCanvas>()->paintNormalMap = false;
        GameObject* maker = world.CreateGameObject("CreateStains");
        stains = maker->AddComponent<CreateStains>();
        stains->stainsNum = 4;
        stains->stainsColorList = {{0.42f, 0.30f, 0.18f, 1.0f}, {0.78f, 0.13f, 0.09f, 1.0f}};
        for (const char* s : {"stain_splash", "stain_drop", "stain_ring", "stain_streak"})
            stains->stainsTextureList.push_back(
                Texture2D::Load(std::string("Textures/Stains/") + s));
        stains->stainsScaleMin = 0.24f;
        stains->stainsScaleMax = 0.34f;
        stains->stainsDistance = 1.3f;
        world.EndConstruction();
        world.Step(1.0 / 60.0);
    }
};

void BM_GenerateStains(benchmark::State& state) {
    WashCorner corner;
    const float size = static_cast<float>(state.range(0));
    for (auto _ : state) corner.stains->GenerateStains(corner.cloth, {size, size});
    state.counters["stains"] = corner.stains->PlacedCount();
}
BENCHMARK(BM_GenerateStains)->Arg(200)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
