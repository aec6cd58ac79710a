#include "game3/pressed_pixels.h"

#include <array>
#include <cmath>
#include <limits>

namespace pressed_pixels {

namespace {

// The test of IsSimilarColor on 8-bit pixels, with each channel's difference
// looked up and summed in the same order, so the sum is the same float. The
// division by 3 is monotonic, so "sum / 3 <= threshold" is "sum <= limit" for
// the largest float sum that still passes.
class SimilarityTable {
  public:
    SimilarityTable(const engine::Color& answer, float threshold) {
        for (int k = 0; k < 256; ++k) {
            const float v = static_cast<float>(k) / 255.0f;
            r_[k] = std::abs(v - answer.r);
            g_[k] = std::abs(v - answer.g);
            b_[k] = std::abs(v - answer.b);
        }
        const float inf = std::numeric_limits<float>::infinity();
        auto passes = [threshold](float sum) { return sum / 3.0f <= threshold; };
        if (!passes(0.0f)) {
            limit_ = -1.0f;  // nothing passes (a negative or NaN threshold)
            return;
        }
        limit_ = std::min(threshold * 3.0f, 3.0f);
        while (!passes(limit_)) limit_ = std::nextafter(limit_, -inf);
        while (passes(std::nextafter(limit_, inf)) && limit_ < 3.0f)
            limit_ = std::nextafter(limit_, inf);
    }
    int Pressed(engine::Color32 c) const {
        // Branch-free: pressed and wrinkled pixels mix unpredictably.
        return static_cast<int>(c.a != 0) & static_cast<int>(r_[c.r] + g_[c.g] + b_[c.b] <= limit_);
    }

  private:
    float limit_;
    std::array<float, 256> r_, g_, b_;
};

}  // namespace

bool IsSimilarColor(const engine::Color& a, const engine::Color& b, float threshold) {
    const float d = (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3.0f;
    return d <= threshold;
}

std::vector<int> CheckIndexList(std::span<const engine::Color32> mainColors,
                                std::span<const engine::Color32> normalColors, int interval,
                                const engine::Color& answer, float threshold) {
    std::vector<int> out;
    if (interval < 1) interval = 1;
    const size_t n = std::min(mainColors.size(), normalColors.size());
    for (size_t a = 0; a < n; a += static_cast<size_t>(interval))
        if (mainColors[a].a != 0 && !IsSimilarColor(normalColors[a].ToColor(), answer, threshold))
            out.push_back(static_cast<int>(a));
    return out;
}

int CountPressed(std::span<const engine::Color32> pixels, const std::vector<int>& indices,
                 const engine::Color& answer, float threshold) {
    const SimilarityTable table(answer, threshold);
    int count = 0;
    const size_t n = pixels.size();
    for (int i : indices)
        if (static_cast<size_t>(i) < n) count += table.Pressed(pixels[static_cast<size_t>(i)]);
    return count;
}

}  // namespace pressed_pixels
