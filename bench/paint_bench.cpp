// Painting budgets of the ironing game.
// - Measuring the pressed share of a 1024 × 1024 paint normal texture with
//   every 4th pixel judged: within 2× of a memcpy of the same texture (also
//   shown for a shaped garment, whose judged pixels are a list with gaps).
// - One frame of iron strokes (the first stroke and ten ring strokes, laid
//   as the game lays them: folded into two dabs) on the game's 512 × 512
//   normal map: at most 0.3 ms.
// - A stroke's cost follows the brush's texel area, not the texture's: the
//   same 77-texel brush costs the same on a 512, 1024 or 2048 texture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/paint/paint_canvas.h"
#include "engine/paint/ring_brush.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "game3/pressed_pixels.h"

namespace {

using namespace engine;

constexpr Color32 FLAT{128, 128, 255, 255};

// Wrinkled normals with a pressed band across the middle.
Image HalfPressed(int size) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> d(-40, 40);
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (y > size / 4 && y < size * 3 / 4) {
                img.At(x, y) = FLAT;
                continue;
            }
            img.At(x, y) = {static_cast<uint8_t>(128 + d(rng)), static_cast<uint8_t>(128 + d(rng)),
                            static_cast<uint8_t>(235 + d(rng) / 4), 255};
        }
    return img;
}

// A soft soleplate-like brush: a rounded point up the picture.
Image SoleplateBrush(Color32 rgb) {
    const int n = 256;
    Image img(n, n, {0, 0, 0, 0});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
            const float halfWidth = 0.8f * std::sqrt(std::max(0.0f, (1.0f - v) * 0.5f)) + 0.05f;
            const float edge = std::min(halfWidth - std::abs(u), 0.9f - std::abs(v));
            const float a = std::clamp(edge / 0.2f, 0.0f, 1.0f);
            if (a > 0) img.At(x, y) = {rgb.r, rgb.g, rgb.b, static_cast<uint8_t>(a * 255)};
        }
    return img;
}

void BM_MemcpyNormalTexture(benchmark::State& state) {
    const Image src = HalfPressed(1024);
    Image dst(1024, 1024);
    for (auto _ : state) {
        std::memcpy(dst.Data(), src.Data(), src.Pixels().size_bytes());
        benchmark::DoNotOptimize(dst.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyNormalTexture)->Unit(benchmark::kMicrosecond);

// Counts the pressed share of the half-pressed texture over the pixels judged
// on `cloth`: every 4th pixel, as a judgment size of 512 × 512 gives on this
// texture, where the cloth has picture and a fresh garment is not pressed yet.
void MeasurePressedShare(benchmark::State& state, const Image& cloth) {
    const Image normal = HalfPressed(1024);
    const Color answer = FLAT.ToColor();
    const Image fresh(1024, 1024, {100, 150, 240, 255});
    const auto indices =
        pressed_pixels::CheckIndexList(cloth.Pixels(), fresh.Pixels(), 4, answer, 0.08f);
    int count = 0;
    for (auto _ : state) {
        count = pressed_pixels::CountPressed(normal.Pixels(), indices, answer, 0.08f);
        benchmark::DoNotOptimize(count);
    }
    state.counters["judged"] = static_cast<double>(indices.size());
    state.counters["pressed%"] = 100.0 * count / static_cast<double>(indices.size());
}

void BM_GetPaintedAreaPercent(benchmark::State& state) {
    MeasurePressedShare(state, Image(1024, 1024, {255, 255, 255, 255}));
}
BENCHMARK(BM_GetPaintedAreaPercent)->Unit(benchmark::kMicrosecond);

// A garment whose picture is bare around a round shape: the judged set is no
// longer every 4th pixel but a list with gaps.
void BM_GetPaintedAreaPercentShapedCloth(benchmark::State& state) {
    Image cloth(1024, 1024, {0, 0, 0, 0});
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            if ((x - 512) * (x - 512) + (y - 512) * (y - 512) < 500 * 500)
                cloth.At(x, y) = {255, 255, 255, 255};
    MeasurePressedShare(state, cloth);
}
BENCHMARK(BM_GetPaintedAreaPercentShapedCloth)->Unit(benchmark::kMicrosecond);

struct Garment {
    World world;
    PaintCanvas* canvas = nullptr;

    explicit Garment(int textureSize) {
        auto material = std::make_shared<Material>("Cloth", "Shirt");
        material->SetTexture("_BumpMap", std::make_shared<Texture2D>(HalfPressed(textureSize)));
        world.BeginConstruction();
        auto* o = world.CreateGameObject("Garment");
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = MeshPrimitives::Plane(4, 4, 16, 16);
        r->SetSharedMaterial(material);
        canvas = o->AddComponent<PaintCanvas>();
        canvas->paintMainTexture = false;
        world.EndConstruction();
        canvas->ResetPaint();
    }
};

// The iron's frame: the first stroke, then ten ring strokes growing in scale
// as the normal blend falls to 0.02. Arguments: start and end scale in
// hundredths (10..15 are the painter's defaults; the ironing scene uses 26..34).
struct IronFrame {
    Garment g{512};
    PaintBrush iron;
    std::vector<RingDab> dabs;

    explicit IronFrame(const benchmark::State& state) {
        const float startScale = static_cast<float>(state.range(0)) / 100.0f;
        const float endScale = static_cast<float>(state.range(1)) / 100.0f;
        iron.SetBrushTexture(std::make_shared<Texture2D>(SoleplateBrush({255, 255, 255, 255})));
        iron.SetBrushNormalTexture(std::make_shared<Texture2D>(SoleplateBrush(FLAT)));
        dabs.push_back({startScale, 1.0f, 1.0f});
        for (int i = 1; i <= 10; ++i) {
            const float k = i / 10.0f;
            dabs.push_back(
                {startScale + (endScale - startScale) * k, 1.0f, 1.0f + (0.02f - 1.0f) * k});
        }
    }
    static glm::vec2 Where(float t) {
        return {0.5f + 0.35f * std::sin(t * 3.1f), 0.5f + 0.35f * std::cos(t * 1.7f)};
    }
};

// As the game strokes: the ten dabs before the widest folded into one brush,
// then the widest.
void BM_IronStrokesOneFrame(benchmark::State& state) {
    IronFrame f(state);
    std::vector<PaintBrush> rings = MakeRingBrushes(f.iron, f.dabs, 0, 512);
    float t = 0;
    for (auto _ : state) {
        t += 0.013f;
        for (PaintBrush& ring : rings) {
            ring.rotateAngle = std::fmod(t * 400.0f, 360.0f);
            f.g.canvas->PaintAtUV(ring, IronFrame::Where(t));
        }
    }
}
BENCHMARK(BM_IronStrokesOneFrame)->Args({10, 15})->Args({26, 34})->Unit(benchmark::kMicrosecond);

// The same frame laid dab by dab, for comparison.
void BM_IronStrokesDabByDab(benchmark::State& state) {
    IronFrame f(state);
    float t = 0;
    for (auto _ : state) {
        t += 0.013f;
        f.iron.rotateAngle = std::fmod(t * 400.0f, 360.0f);
        for (const RingDab& d : f.dabs) {
            f.iron.SetScale(d.scale);
            f.iron.SetNormalBlend(d.normalStrength);
            f.g.canvas->PaintAtUV(f.iron, IronFrame::Where(t));
        }
    }
}
BENCHMARK(BM_IronStrokesDabByDab)->Args({10, 15})->Args({26, 34})->Unit(benchmark::kMicrosecond);

// Folding a frame's dabs (the normal part, as the game paints), done once per
// brush and target size.
void BM_MakeRingBrushes(benchmark::State& state) {
    IronFrame f(state);
    for (auto _ : state) benchmark::DoNotOptimize(MakeRingBrushes(f.iron, f.dabs, 0, 512));
}
BENCHMARK(BM_MakeRingBrushes)->Args({26, 34})->Unit(benchmark::kMicrosecond);

void BM_StrokeCostByTextureSize(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Garment g(size);
    PaintBrush iron;
    iron.SetBrushNormalTexture(std::make_shared<Texture2D>(SoleplateBrush(FLAT)));
    iron.SetScale(77.0f / static_cast<float>(size));  // the same 77 texels across
    float t = 0;
    for (auto _ : state) {
        t += 0.013f;
        iron.rotateAngle = std::fmod(t * 400.0f, 360.0f);
        g.canvas->PaintAtUV(iron, {0.5f + 0.3f * std::sin(t), 0.5f + 0.3f * std::cos(t)});
    }
}
BENCHMARK(BM_StrokeCostByTextureSize)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
