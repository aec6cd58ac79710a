#pragma once
// The stain layer of the stain game, texel by texel: which texels are judged,
// the soap's scrub (alpha only, a disc in a small block) and the count of
// judged texels scrubbed clean. A texel is dirt while its alpha is above the
// threshold (alpha k / 255 compared as a float). Row 0 of a layer is the row at
// v = 0, so texel (x, y) has index x + y × width.
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/image.h"
#include "engine/render/rect.h"

namespace stain_layer {

constexpr int SCRUB_BLOCK = 40;   // texels across the block a scrub edits
constexpr int SCRUB_RADIUS = 20;  // of the disc about block position (20, 20)

// Wipes the layer's texels where the cloth mask (same size) has no cloth
// (alpha 0), and returns the indices of the texels left dirty, ascending.
std::vector<int> FixJudgedTexels(engine::Image& layer, const engine::Image& mask,
                                 float alphaThreshold);

// The block a scrub at texture coordinate `uv` edits on a layer of `size`:
// 40 × 40 texels from 20 left of and below the hit, cut at the layer's edges
// (and empty when the hit lies right of or above the layer).
engine::RectInt ScrubBlock(glm::ivec2 size, glm::vec2 uv);

// Takes `eraseValue` off the alpha of the texels of `layer` inside `block`
// that lie in the disc of radius 20 about block position (20, 20); colour
// stays. Near the lower and left edges the disc stays at that block position,
// shifted away from the hit. Returns whether any of those texels was dirt
// before the scrub.
bool ScrubDisc(engine::Image& layer, const engine::RectInt& block, float eraseValue,
               float alphaThreshold);

// The judged list split into `interval` interleaved subsets (positions k,
// k + interval, ...): the smallest count of clean texels among them. An
// interval below 1 is taken as 1 and one above the list's length as that
// length, so no subset is empty.
int CountCleaned(std::span<const engine::Color32> pixels, const std::vector<int>& judged,
                 int interval, float alphaThreshold);
// The interval CountCleaned uses for a list of `count` entries.
int EffectiveInterval(int interval, size_t count);

}  // namespace stain_layer
