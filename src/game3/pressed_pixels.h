#pragma once
// The pressing test of the ironing game: a garment pixel is pressed when its
// colour in the paint normal texture is close to the iron's flat normal.
#include <span>
#include <vector>

#include "engine/render/color.h"

namespace pressed_pixels {

// Mean of the red, green and blue differences at most `threshold`; alpha
// takes no part.
bool IsSimilarColor(const engine::Color& a, const engine::Color& b, float threshold);

// The pixels to judge: every `interval`-th index where the main picture has
// cloth (alpha ≠ 0) and the normal is not pressed yet. An interval below 1
// is taken as 1. The two arrays share one layout.
std::vector<int> CheckIndexList(std::span<const engine::Color32> mainColors,
                                std::span<const engine::Color32> normalColors, int interval,
                                const engine::Color& answer, float threshold);

// How many judged pixels are pressed now: not transparent and similar to
// `answer`. The same verdicts as IsSimilarColor: in whole numbers when that
// is proven to agree on every 8-bit colour, else from per-channel float
// tables; a judged set of every k-th pixel is walked with a stride.
int CountPressed(std::span<const engine::Color32> pixels, const std::vector<int>& indices,
                 const engine::Color& answer, float threshold);

}  // namespace pressed_pixels
