#include "game3/pressed_pixels.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // The float rule itself on one channel combination (no alpha).
    bool Similar(int r, int g, int b, float threshold) const {
        return (r_[r] + g_[g] + b_[b]) / 3.0f <= threshold;
    }

  private:
    float limit_;
    std::array<float, 256> r_, g_, b_;
};

// The same verdicts in whole numbers, when the answer is an 8-bit colour:
// |r − R| + |g − G| + |b − B| ≤ limit. It is only used after checking that it
// agrees with the float rule on all 2^24 channel combinations (see Prove).
struct IntegerRule {
    bool exact = false;
    int r = 0, g = 0, b = 0, limit = -1;
};

int OnGrid(float c) {
    if (!(c >= 0.0f && c <= 1.0f)) return -1;
    const int k = static_cast<int>(std::lround(c * 255.0f));
    return static_cast<float>(k) / 255.0f == c ? k : -1;
}

// Whether the whole-number rule gives the float rule's verdict for every
// (r, g, b). For fixed r and g the float verdict passes a contiguous run of b
// around B: b's difference |b/255 − answer.b| falls to 0 at B and then rises,
// and adding it to a fixed float sum is monotonic. So it is enough that the
// float rule passes at both ends of the whole-number run and fails just
// outside them (or, for an empty run, fails at B itself).
bool Prove(const IntegerRule& rule, const engine::Color& answer, float threshold) {
    const SimilarityTable t(answer, threshold);
    auto similar = [&](int r, int g, int b) { return t.Similar(r, g, b, threshold); };
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g) {
            const int m = rule.limit - std::abs(r - rule.r) - std::abs(g - rule.g);
            if (m < 0) {
                if (similar(r, g, rule.b)) return false;
                continue;
            }
            const int lo = rule.b - m, hi = rule.b + m;
            if (!similar(r, g, std::max(lo, 0)) || !similar(r, g, std::min(hi, 255))) return false;
            if (lo > 0 && similar(r, g, lo - 1)) return false;
            if (hi < 255 && similar(r, g, hi + 1)) return false;
        }
    return true;
}

IntegerRule MakeIntegerRule(const engine::Color& answer, float threshold) {
    IntegerRule rule;
    rule.r = OnGrid(answer.r);
    rule.g = OnGrid(answer.g);
    rule.b = OnGrid(answer.b);
    if (rule.r < 0 || rule.g < 0 || rule.b < 0) return rule;
    rule.limit =
        threshold >= 0.0f ? static_cast<int>(std::min(765.0f, std::floor(threshold * 765.0f))) : -1;
    rule.exact = Prove(rule, answer, threshold);
    return rule;
}

// The proof costs a fraction of a millisecond, so the last answer is kept: a game
// measures with one answer and threshold throughout.
const IntegerRule& CachedIntegerRule(const engine::Color& answer, float threshold) {
    struct Entry {
        bool filled = false;
        float r, g, b, threshold;
        IntegerRule rule;
    };
    thread_local Entry last;
    auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    if (!last.filled || !same(last.r, answer.r) || !same(last.g, answer.g) ||
        !same(last.b, answer.b) || !same(last.threshold, threshold)) {
        last.rule = MakeIntegerRule(answer, threshold);
        last.r = answer.r;
        last.g = answer.g;
        last.b = answer.b;
        last.threshold = threshold;
        last.filled = true;
    }
    return last.rule;
}

inline int PressedWord(uint32_t v, const IntegerRule& rule) {
    const int r = static_cast<int>(v & 0xFFu), g = static_cast<int>((v >> 8) & 0xFFu);
    const int b = static_cast<int>((v >> 16) & 0xFFu);
    const int d = std::abs(r - rule.r) + std::abs(g - rule.g) + std::abs(b - rule.b);
    return static_cast<int>((v >> 24) != 0) & static_cast<int>(d <= rule.limit);
}

#if defined(__SSE2__)
// PressedWord on four pixels at once: byte differences |v − answer| from two
// saturating subtractions, summed over r, g and b in each pixel's lane; all
// ones where pressed.
class PressedLanes {
  public:
    explicit PressedLanes(const IntegerRule& rule)
        : answer_(_mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(rule.r) |
                                                  static_cast<uint32_t>(rule.g) << 8 |
                                                  static_cast<uint32_t>(rule.b) << 16))),
          pastLimit_(_mm_set1_epi32(rule.limit + 1)) {}
    __m128i operator()(__m128i v) const {
        const __m128i d = _mm_or_si128(_mm_subs_epu8(v, answer_), _mm_subs_epu8(answer_, v));
        __m128i sum = _mm_add_epi16(_mm_and_si128(d, _mm_set1_epi32(0x00FF00FF)),
                                    _mm_and_si128(_mm_srli_epi16(d, 8), _mm_set1_epi32(0xFF)));
        sum = _mm_add_epi32(_mm_and_si128(sum, _mm_set1_epi32(0xFFFF)), _mm_srli_epi32(sum, 16));
        const __m128i bare =
            _mm_cmpeq_epi32(_mm_and_si128(v, _mm_set1_epi32(-0x1000000)), _mm_setzero_si128());
        return _mm_andnot_si128(bare, _mm_cmpgt_epi32(pastLimit_, sum));
    }

  private:
    __m128i answer_, pastLimit_;
};

inline int SumLanes(__m128i v) {
    alignas(16) int lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}
#endif

// Counts the pixels first, first + step, ... (`count` of them, all inside the
// image) and clears `progression` unless `indices` name exactly those pixels.
// The pixels are read by the progression, never by the list, so a list that
// is not one costs a second pass but never an out-of-range read.
int CountProgression(const uint32_t* words, const int* indices, size_t count, size_t step,
                     const IntegerRule& rule, bool& progression) {
    const int first = indices[0], s = static_cast<int>(step);
    int n = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const PressedLanes pressedLanes(rule);
    const __m128i zero = _mm_setzero_si128();
    __m128i expected = _mm_add_epi32(_mm_set1_epi32(first), _mm_set_epi32(3 * s, 2 * s, s, 0));
    const __m128i four = _mm_set1_epi32(4 * s);
    __m128i counted = zero, offList = zero;
    auto word = [&](size_t k) {
        int v;
        std::memcpy(&v, words + static_cast<size_t>(first) + k * step, sizeof v);
        return _mm_cvtsi32_si128(v);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i v = _mm_unpacklo_epi64(_mm_unpacklo_epi32(word(i), word(i + 1)),
                                             _mm_unpacklo_epi32(word(i + 2), word(i + 3)));
        counted = _mm_sub_epi32(counted, pressedLanes(v));
        const __m128i listed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i));
        offList = _mm_or_si128(offList, _mm_xor_si128(listed, expected));
        expected = _mm_add_epi32(expected, four);
    }
    n = SumLanes(counted);
    progression = _mm_movemask_epi8(_mm_cmpeq_epi8(offList, zero)) == 0xFFFF;
#else
    progression = true;
#endif
    int off = 0;
    for (; i < count; ++i) {
        n += PressedWord(words[static_cast<size_t>(first) + i * step], rule);
        off |= indices[i] ^ (first + static_cast<int>(i) * s);
    }
    progression = progression && off == 0;
    return n;
}

// Whether the list can be a progression first, first + step, ... inside `n`
// pixels by its first two and last entries; gives the step (0 when not).
size_t ProgressionStep(const std::vector<int>& indices, size_t n) {
    if (indices.size() < 2 || indices[0] < 0 || indices[1] <= indices[0]) return 0;
    const size_t step = static_cast<size_t>(indices[1] - indices[0]);
    const size_t last = static_cast<size_t>(indices[0]) + (indices.size() - 1) * step;
    if (last >= n || last > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        static_cast<size_t>(indices.back()) != last)
        return 0;
    return step;
}

// Counts the listed pixels that are pressed; indices outside the `n` pixels
// are skipped.
int CountListed(const uint32_t* words, size_t n, const int* indices, size_t count,
                const IntegerRule& rule) {
    int pressed = 0;
    size_t i = 0;
#if defined(__SSE2__)
    if (n > 0 && n <= static_cast<size_t>(std::numeric_limits<int>::max())) {
        const PressedLanes pressedLanes(rule);
        // 0 ≤ index < n as a signed comparison of index − 2^31 with n − 2^31.
        const __m128i bias = _mm_set1_epi32(std::numeric_limits<int>::min());
        const __m128i end =
            _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(n) ^ 0x80000000u));
        __m128i counted = _mm_setzero_si128();
        for (; i + 4 <= count; i += 4) {
            const __m128i listed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i));
            const __m128i inside = _mm_cmplt_epi32(_mm_xor_si128(listed, bias), end);
            alignas(16) int at[4];  // outside ones read pixel 0 and are not counted
            _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_and_si128(listed, inside));
            auto word = [&](int k) {
                return _mm_cvtsi32_si128(static_cast<int>(words[static_cast<size_t>(at[k])]));
            };
            const __m128i v = _mm_unpacklo_epi64(_mm_unpacklo_epi32(word(0), word(1)),
                                                 _mm_unpacklo_epi32(word(2), word(3)));
            counted = _mm_sub_epi32(counted, _mm_and_si128(pressedLanes(v), inside));
        }
        pressed = SumLanes(counted);
    }
#endif
    for (; i < count; ++i)
        if (static_cast<size_t>(indices[i]) < n)
            pressed += PressedWord(words[static_cast<size_t>(indices[i])], rule);
    return pressed;
}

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
    static_assert(sizeof(engine::Color32) == sizeof(uint32_t));
    const size_t n = pixels.size();
    const IntegerRule& rule = CachedIntegerRule(answer, threshold);
    if (rule.exact) {
        // Colour32 is four bytes r, g, b, a in memory order: one word each.
        const auto* words = reinterpret_cast<const uint32_t*>(pixels.data());
        // The usual judged set is every k-th pixel: walked with a stride.
        if (const size_t step = ProgressionStep(indices, n)) {
            bool progression = false;
            const int count =
                CountProgression(words, indices.data(), indices.size(), step, rule, progression);
            if (progression) return count;
        }
        return CountListed(words, n, indices.data(), indices.size(), rule);
    }
    const SimilarityTable table(answer, threshold);
    int count = 0;
    for (int i : indices)
        if (static_cast<size_t>(i) < n) count += table.Pressed(pixels[static_cast<size_t>(i)]);
    return count;
}

}  // namespace pressed_pixels
