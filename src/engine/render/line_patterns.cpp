/*
 * Draws small dot and dash tiles in code and sets up a line to repeat them along its length. A
 * tile is a capsule shape computed from distances, made on demand and shared through a cache keyed
 * by period and dash share. The setters switch the line to Tile mode, then put the texture and the
 * matching scale on its material.
 */
#include "engine/render/line_patterns.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Pixels across the line; the tile is `period` times as long.
constexpr int ACROSS = 32;

// A capsule from x0 to x1 (pixels along the tile), full height, anti-aliased,
// white with coverage in alpha so the line's colours tint it.
std::shared_ptr<Texture2D> CapsuleTile(float period, float x0, float x1) {
    const int along = std::max(ACROSS, static_cast<int>(std::lround(ACROSS * period)));
    Image image(along, ACROSS);
    // A radius of 13.44 around the centre at 16 leaves 2.56 clear pixels at both edges, room for
    // the soft border.
    const float r = ACROSS * 0.42f;
    const float cy = ACROSS * 0.5f;
    for (int y = 0; y < ACROSS; ++y)
        for (int x = 0; x < along; ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            // The nearest point on the capsule's axis. The inner max keeps the clamp range valid
            // when the shape is shorter than two radii. For a dot, x0 = 2.56 and x1 = 29.44 both
            // give 16, so the axis shrinks to a point and the shape is a circle.
            const float px = std::clamp(p.x, x0 + r, std::max(x0 + r, x1 - r));
            const float d = std::hypot(p.x - px, p.y - cy) - r;
            // d is the signed distance to the outline, so alpha ramps over one pixel: 1 at d =
            // -0.5, half on the outline, 0 at d = 0.5.
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            image.At(x, y) = {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255.0f))};
        }
    auto texture = std::make_shared<Texture2D>(std::move(image), true);
    texture->wrapMode = TextureWrapMode::Repeat;
    texture->filterMode = FilterMode::Trilinear;
    return texture;
}

template <class Make>
std::shared_ptr<Texture2D> Cached(std::pair<float, float> key, Make make) {
    // Weak pointers let a tile go once no one uses it; the next request finds the entry expired
    // and draws it again.
    static std::map<std::pair<float, float>, std::weak_ptr<Texture2D>> cache;
    if (auto t = cache[key].lock()) return t;
    auto t = make();
    cache[key] = t;
    return t;
}

void Apply(LineRenderer& line, std::shared_ptr<Texture2D> texture, float period) {
    line.textureMode = LineTextureMode::Tile;
    if (Material* m = line.GetMaterial()) {
        m->SetMainTexture(std::move(texture));
        // In Tile mode u grows by 1 per line width, so a scale of 1 / period spreads one tile over
        // `period` widths.
        m->SetTextureScale("_MainTex", {1.0f / period, 1.0f});
    }
}

}  // namespace

std::shared_ptr<Texture2D> DotPatternTexture(float period) {
    period = std::max(period, 1.0f);
    // Share 0 marks dots; dash shares are clamped to at least 0.05, so the keys cannot collide.
    return Cached({period, 0.0f}, [&] {
        // The dot is as wide as the line is thick: the first ACROSS pixels.
        auto t = CapsuleTile(period, ACROSS * 0.08f, ACROSS * 0.92f);
        t->name = "LineDots";
        return t;
    });
}

std::shared_ptr<Texture2D> DashPatternTexture(float dashShare, float period) {
    period = std::max(period, 1.0f);
    dashShare = std::clamp(dashShare, 0.05f, 1.0f);
    return Cached({period, dashShare}, [&] {
        const float along = ACROSS * period;
        // Margins of 2% keep neighbouring dashes apart even at share 1. Period 3 and share 0.6
        // give a dash from 1.92 to 57.2 of 96 pixels.
        auto t = CapsuleTile(period, along * 0.02f, along * (0.02f + dashShare * 0.96f));
        t->name = "LineDashes";
        return t;
    });
}

void SetDottedPattern(LineRenderer& line, float period) {
    // Clamped here as well, since Apply must scale by the same period the texture was drawn for.
    period = std::max(period, 1.0f);
    Apply(line, DotPatternTexture(period), period);
}

void SetDashedPattern(LineRenderer& line, float dashShare, float period) {
    period = std::max(period, 1.0f);
    Apply(line, DashPatternTexture(dashShare, period), period);
}

}  // namespace engine
