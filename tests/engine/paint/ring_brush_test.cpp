#include "engine/paint/ring_brush.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/world.h"
#include "engine/paint/paint_canvas.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"

namespace {

using namespace engine;

constexpr Color32 FLAT{128, 128, 255, 255};

// A soft round brush of `rgb`: opaque in the middle, fading over its outer third.
std::shared_ptr<Texture2D> SoftRound(Color32 rgb) {
    const int n = 64;
    Image img(n, n, {0, 0, 0, 0});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float r = std::hypot((x + 0.5f) / n * 2 - 1, (y + 0.5f) / n * 2 - 1);
            const float a = std::clamp((1.0f - r) / 0.35f, 0.0f, 1.0f);
            if (a > 0) img.At(x, y) = {rgb.r, rgb.g, rgb.b, static_cast<uint8_t>(a * 255)};
        }
    return std::make_shared<Texture2D>(std::move(img));
}

// A 256 × 256 normal map to press, far from flat everywhere.
struct Cloth {
    World world;
    PaintCanvas* canvas = nullptr;

    Cloth() {
        auto material = std::make_shared<Material>("Cloth", "Shirt");
        material->SetTexture("_BumpMap",
                             std::make_shared<Texture2D>(Image(256, 256, {20, 230, 40, 255})));
        world.BeginConstruction();
        auto* o = world.CreateGameObject("Garment");
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = MeshPrimitives::Plane(4, 4, 4, 4);
        r->SetSharedMaterial(material);
        canvas = o->AddComponent<PaintCanvas>();
        canvas->paintMainTexture = false;
        world.EndConstruction();
        canvas->ResetPaint();
    }
    const Image& Normals() {
        return canvas->GetPaintNormalTexture(canvas->MaterialNames().at(0))->GetImage();
    }
};

// The iron's stroke: a strong centre and rings growing wider and softer.
std::vector<RingDab> IronDabs(float from, float to) {
    std::vector<RingDab> dabs{{from, 1.0f, 1.0f}};
    for (int i = 1; i <= 10; ++i) {
        const float t = i / 10.0f;
        dabs.push_back({from + (to - from) * t, 1.0f, 1.0f + (0.05f - 1.0f) * t});
    }
    return dabs;
}

TEST(RingBrushTest, TheFoldedStrokePressesWhatTheDabsDoOneByOne) {
    PaintBrush iron;
    iron.SetBrushNormalTexture(SoftRound(FLAT));
    iron.rotateAngle = 30.0f;
    const glm::vec2 uv{0.43f, 0.57f};
    for (const auto& [from, to] : {std::pair{0.26f, 0.34f}, {0.1f, 0.4f}, {0.3f, 0.2f}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        const std::vector<RingDab> dabs = IronDabs(from, to);
        Cloth byDab, folded;
        for (const RingDab& d : dabs) {
            iron.SetScale(d.scale);
            iron.SetNormalBlend(d.normalStrength);
            byDab.canvas->PaintAtUV(iron, uv);
        }
        const std::vector<PaintBrush> rings = MakeRingBrushes(iron, dabs, 0, 256);
        EXPECT_LE(rings.size(), 3u);
        for (PaintBrush ring : rings) {
            ring.rotateAngle = iron.rotateAngle;
            folded.canvas->PaintAtUV(ring, uv);
        }
        const Image fresh(256, 256, {20, 230, 40, 255});
        int pressed = 0, reachDiffers = 0, worst = 0;
        double total = 0;
        for (size_t i = 0; i < fresh.Pixels().size(); ++i) {
            const Color32 a = byDab.Normals().Pixels()[i], b = folded.Normals().Pixels()[i];
            pressed += a != fresh.Pixels()[i];
            reachDiffers += (a != fresh.Pixels()[i]) != (b != fresh.Pixels()[i]);
            worst =
                std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
        EXPECT_GT(pressed, 2000);
        // The narrower dabs are sampled twice: where the brush picture steps
        // from one texel to the next a target texel may take the neighbour's
        // share, at most one step of this brush's fade (about 23 of 255 of a
        // press that moves these texels by up to 215); elsewhere nothing.
        EXPECT_LE(reachDiffers, pressed / 200) << "of " << pressed;
        EXPECT_LE(worst, 32);
        EXPECT_LT(total / (3.0 * pressed), 1.0) << "mean difference per channel";
    }
}

}  // namespace
