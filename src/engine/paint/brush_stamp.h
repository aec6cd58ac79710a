#pragma once
// One dab of a brush picture into an image: the rasteriser behind every
// stroke of the texture-painting component. It walks only the texels under the
// brush's (rotated) footprint, so its cost grows with the brush's texel area
// and never with the painted image's.
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/render/color.h"
#include "engine/render/image.h"
#include "engine/render/rect.h"

namespace engine {

// Where a dab lands, in texel units of the painted image: the footprint's
// centre, its size before turning, and its clockwise turn (v up) in degrees.
struct StampPlacement {
    glm::vec2 center{0.0f};
    glm::vec2 size{0.0f};
    float angle = 0.0f;
};

enum class StampMode {
    Over,      // brush colour × tint laid over the texel by straight alpha (toward opaque)
    Add,       // brush colour × tint added to the texel
    Multiply,  // the texel tinted by brush colour × tint
    Restore,   // the texel moves toward the same texel of `original`
};

struct StampParams {
    StampMode mode = StampMode::Over;
    Color32 tint{255, 255, 255, 255};
    float strength = 1.0f;            // 0..1, scales the brush alpha
    const Image* original = nullptr;  // Restore: same size as the target
};

// The footprint of a brush picture of `brushSize` texels at texture
// coordinate `uv` of a `targetWidth` × `targetHeight` image: `scale` × the
// target's width across, keeping the picture's aspect.
StampPlacement PlaceStamp(glm::vec2 uv, float scale, float angle, glm::ivec2 brushSize,
                          int targetWidth, int targetHeight);

// The texels a dab can touch, clipped to the target's bounds (empty when none).
RectInt StampBounds(const StampPlacement& placement, int targetWidth, int targetHeight);

// Blends `brush` into `target` at `placement`. The alpha of the brush texel
// nearest each target texel, times `strength`, weighs it (pass a picture about
// as wide as the footprint, as PaintBrush keeps them); at full weight an Over texel
// becomes exactly brush colour × tint, and a Restore texel the original's.
void Stamp(Image& target, const Image& brush, const StampPlacement& placement,
           const StampParams& params);

}  // namespace engine
