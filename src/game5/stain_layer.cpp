/*
 * Works on the alpha of the stain layer: picks the texels to judge, erases a disc from them, and
 * counts how many have become clean. Judging, scrubbing and counting share one dirt table, so they
 * agree on what is dirty for the same threshold.
 */
#include "game5/stain_layer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace stain_layer {

namespace {

// Dirt verdicts for every 8-bit alpha.
std::array<bool, 256> DirtTable(float alphaThreshold) {
    std::array<bool, 256> dirty{};
    // The comparison is strict: at a threshold of 0.3, alpha 76 (0.298) is clean and 77 (0.302) is
    // dirt.
    for (int k = 0; k < 256; ++k) dirty[k] = static_cast<float>(k) / 255.0f > alphaThreshold;
    return dirty;
}

}  // namespace

std::vector<int> FixJudgedTexels(engine::Image& layer, const engine::Image& mask,
                                 float alphaThreshold) {
    std::vector<int> judged;
    // One index must mean the same texel in both images, so differing sizes give an empty list and
    // leave the layer untouched.
    if (layer.Width() != mask.Width() || layer.Height() != mask.Height()) return judged;
    const std::array<bool, 256> dirty = DirtTable(alphaThreshold);
    const std::span<engine::Color32> texels = layer.Pixels();
    const std::span<const engine::Color32> cloth = mask.Pixels();
    for (size_t i = 0; i < texels.size(); ++i) {
        if (cloth[i].a == 0)
            texels[i].a = 0;  // stain paint that fell off the cloth
        else if (dirty[texels[i].a])
            judged.push_back(static_cast<int>(i));
    }
    return judged;
}

engine::RectInt ScrubBlock(glm::ivec2 size, glm::vec2 uv) {
    // Float products truncated toward zero, as a hit's coordinate gives them.
    const int cx = static_cast<int>(uv.x * static_cast<float>(size.x));
    const int cy = static_cast<int>(uv.y * static_cast<float>(size.y));
    // Near the low edges the block is pushed inward at full size; at the high edges it is cut. On
    // a 256-texel side, a centre of 5 gives start 0 and length 40, a centre of 250 gives start 230
    // and length 26.
    const int x0 = std::clamp(cx - SCRUB_RADIUS, 0, std::max(size.x, 0));
    const int y0 = std::clamp(cy - SCRUB_RADIUS, 0, std::max(size.y, 0));
    const int bw = std::clamp(SCRUB_BLOCK, 0, size.x - x0);
    const int bh = std::clamp(SCRUB_BLOCK, 0, size.y - y0);
    return {x0, y0, bw, bh};
}

bool ScrubDisc(engine::Image& layer, const engine::RectInt& block, float eraseValue,
               float alphaThreshold) {
    const engine::RectInt r = engine::RectInt::Intersect(block, layer.Bounds());
    if (r.IsEmpty() || r != block) return false;  // a block from ScrubBlock always fits
    const std::array<bool, 256> dirty = DirtTable(alphaThreshold);
    bool anyDirt = false;
    for (int j = 0; j < r.height; ++j) {
        engine::Color32* row = &layer.At(r.x, r.y + j);
        // Offsets count from the block's corner, so the disc's centre is at (20, 20) of the block
        // even where an edge has pushed it inward.
        const int dy = j - SCRUB_RADIUS;
        for (int i = 0; i < r.width; ++i) {
            const int dx = i - SCRUB_RADIUS;
            if (dx * dx + dy * dy > SCRUB_RADIUS * SCRUB_RADIUS) continue;
            uint8_t& a = row[i].a;
            // Read before the alpha drops, so the scrub that removes the last dirt still reports
            // it.
            anyDirt = anyDirt || dirty[a];
            const float left = std::max(static_cast<float>(a) / 255.0f - eraseValue, 0.0f);
            // With an erase value of 0.2, alpha 200 becomes 149 and alpha 40 stops at 0.
            a = static_cast<uint8_t>(std::lround(std::min(left, 1.0f) * 255.0f));
        }
    }
    return anyDirt;
}

int EffectiveInterval(int interval, size_t count) {
    // Keeps every subset non-empty when there are judged texels; a count of 0 gives 1, which is
    // safe to divide by.
    return std::clamp(interval, 1, std::max(1, static_cast<int>(count)));
}

int CountCleaned(std::span<const engine::Color32> pixels, const std::vector<int>& judged,
                 int interval, float alphaThreshold) {
    if (judged.empty()) return 0;
    const int n = EffectiveInterval(interval, judged.size());
    const std::array<bool, 256> dirty = DirtTable(alphaThreshold);
    std::vector<int> clean(static_cast<size_t>(n), 0);
    int k = 0;
    for (int index : judged) {
        if (static_cast<size_t>(index) < pixels.size() &&
            !dirty[pixels[static_cast<size_t>(index)].a])
            ++clean[static_cast<size_t>(k)];
        // Deals texels out by their place in the list, not by index: with two subsets, places 0,
        // 2, 4 go to the first and 1, 3, 5 to the second.
        if (++k == n) k = 0;
    }
    // If the subsets have 3 and 1 clean texels, the answer is 1.
    return *std::min_element(clean.begin(), clean.end());
}

}  // namespace stain_layer
