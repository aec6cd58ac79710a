#include "engine/paint/brush_stamp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;
constexpr int ONE = 1 << 16;  // fixed point 16.16

// Moves `from` toward `to` by w/256, rounded; w = 256 lands exactly on `to`.
inline uint8_t Lerp8(uint32_t from, uint32_t to, uint32_t w) {
    return static_cast<uint8_t>((from * (256 - w) + to * w + 128) >> 8);
}

inline int Mul255(int a, int b) {
    return (a * b + 127) / 255;
}

// How the brush maps onto the target: brush texel coordinates (texel centres
// at +0.5) at the centre of target texel (x0, y) and their steps along x and y.
struct Mapping {
    float bx0, by0;  // at the centre of target texel (0, 0)
    float dxX, dyX;  // per +1 target x
    float dxY, dyY;  // per +1 target y
    int brushW, brushH;

    Mapping(const StampPlacement& p, int bw, int bh) : brushW(bw), brushH(bh) {
        const float a = p.angle * DEG_TO_RAD;
        const float c = std::cos(a), s = std::sin(a);
        const float kx = static_cast<float>(bw) / p.size.x;
        const float ky = static_cast<float>(bh) / p.size.y;
        // Target offset d maps to the brush's own frame by turning it back
        // (counter-clockwise) by the brush's clockwise angle.
        dxX = c * kx;
        dyX = s * ky;
        dxY = -s * kx;
        dyY = c * ky;
        const float ox = 0.5f - p.center.x, oy = 0.5f - p.center.y;
        bx0 = (ox * c - oy * s) * kx + bw * 0.5f;
        by0 = (ox * s + oy * c) * ky + bh * 0.5f;
    }
};

// The x range [lo, hi) of one row where the sample position (bx, by) =
// (bx + dx·t, by + dy·t) lies inside (-1, n) for both axes.
bool RowSpan(float bx, float dx, int nx, float by, float dy, int ny, int width, int& lo, int& hi) {
    float t0 = 0.0f, t1 = static_cast<float>(width);
    auto clip = [&](float b, float d, int n) {
        // -0.5 < b + d·t - 0.5 + 1 and b + d·t - 0.5 < n, i.e. a tap may touch the picture.
        const float minV = -0.5f, maxV = static_cast<float>(n) + 0.5f;
        if (std::abs(d) < 1e-12f) return b > minV && b < maxV;
        float a = (minV - b) / d, c = (maxV - b) / d;
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        return t0 < t1;
    };
    if (!clip(bx, dx, nx) || !clip(by, dy, ny)) return false;
    lo = std::max(0, static_cast<int>(std::floor(t0)));
    hi = std::min(width, static_cast<int>(std::ceil(t1)) + 1);
    return lo < hi;
}

inline uint32_t Pack(Color32 c) {
    uint32_t v;
    std::memcpy(&v, &c, sizeof v);
    return v;
}
inline Color32 Unpack(uint32_t v) {
    Color32 c;
    std::memcpy(&c, &v, sizeof c);
    return c;
}

// All four channels of d toward s by w/256, rounded, two channels per multiply.
inline uint32_t Lerp32(uint32_t d, uint32_t s, uint32_t w) {
    const uint32_t k = 256 - w;
    const uint32_t rb = ((d & 0xFF00FFu) * k + (s & 0xFF00FFu) * w + 0x800080u) >> 8;
    const uint32_t ag = ((d >> 8) & 0xFF00FFu) * k + ((s >> 8) & 0xFF00FFu) * w + 0x800080u;
    return (rb & 0xFF00FFu) | (ag & 0xFF00FF00u);
}

// Brush colour s laid over a texel that is not opaque, by weight w/256, as
// straight alpha: over a clear texel the colour is the brush's, whatever
// colour the clear texel held.
inline Color32 OverClear(Color32 d, Color32 s, uint32_t w) {
    const uint32_t sa = 255u * w;          // source alpha × 256 × 255
    const uint32_t da = d.a * (256u - w);  // destination share, same scale
    const uint32_t total = sa + da;        // out alpha × 256
    auto mix = [&](uint32_t sc, uint32_t dc) {
        return static_cast<uint8_t>((sc * sa + dc * da + total / 2) / total);
    };
    return {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<uint8_t>((total + 128) >> 8)};
}

// Brush colour s laid over texel d by weight w/256: toward opaque over an
// opaque texel, by straight alpha over one that is not.
inline uint32_t OverTexel(uint32_t d, uint32_t s, uint32_t w) {
    if ((d >> 24) == 255u) return Lerp32(d, s | 0xFF000000u, w);
    return Pack(OverClear(Unpack(d), Unpack(s), w));
}

// The sample positions (s + step·t) of t in [lo, hi) whose nearest texel is
// inside 0..n−1 form one run; narrows [lo, hi) to it (fixed point, texel
// centres at integers). Texels outside the picture are transparent, so those
// cut off would have been skipped anyway.
inline void InsideRun(int s, int step, int n, int& lo, int& hi) {
    auto inside = [&](int t) {
        const int64_t v = static_cast<int64_t>(s) + static_cast<int64_t>(step) * t + ONE / 2;
        return v >= 0 && (v >> 16) < n;
    };
    // RowSpan leaves at most a texel or two outside at either end.
    while (lo < hi && !inside(lo)) ++lo;
    while (hi > lo && !inside(hi - 1)) --hi;
}

// One row's run of target texels [x0, x1) whose nearest brush texel lies in
// the picture, with the fixed-point sample position at x0 and its step per x.
struct Run {
    int y, x0, x1;
    int sx, sy, fxX, fyX;
};

// Calls run(Run) for every row of target texels under the brush.
template <class RunFn>
void ForEachRun(const Image& target, const Image& brush, const StampPlacement& placement,
                RunFn run) {
    const Mapping m(placement, brush.Width(), brush.Height());
    const RectInt r = StampBounds(placement, target.Width(), target.Height());
    if (r.IsEmpty()) return;
    const int fxX = static_cast<int>(std::lround(m.dxX * ONE));
    const int fyX = static_cast<int>(std::lround(m.dyX * ONE));
    for (int y = r.y; y < r.YMax(); ++y) {
        // Sample positions along this row, from x = 0 (texel centres at integers).
        const float bx = m.bx0 + m.dxY * y - 0.5f;
        const float by = m.by0 + m.dyY * y - 0.5f;
        int lo, hi;
        if (!RowSpan(bx + 0.5f, m.dxX, m.brushW, by + 0.5f, m.dyX, m.brushH, target.Width(), lo,
                     hi))
            continue;
        lo = std::max(lo, r.x);
        hi = std::min(hi, r.XMax());
        if (lo >= hi) continue;
        int sx = static_cast<int>(std::lround((bx + m.dxX * lo) * ONE));
        int sy = static_cast<int>(std::lround((by + m.dyX * lo) * ONE));
        // Only the run whose nearest brush texel lies inside the picture.
        int a = 0, b = hi - lo;
        InsideRun(sx, fxX, m.brushW, a, b);
        InsideRun(sy, fyX, m.brushH, a, b);
        if (a >= b) continue;
        run(Run{y, lo + a, lo + b, sx + a * fxX, sy + a * fyX, fxX, fyX});
    }
}

// The weight of a brush alpha: alpha × 257 × strength (0..65535), then 0..256.
inline uint32_t Weight(uint32_t alpha, uint32_t strength) {
    return ((((alpha * 257u) * strength) >> 16) + 128u) >> 8;
}

// Calls blend(texel, brushTexel, x, y, w) for every target texel under the
// brush with weight w in 1..256 (alpha × strength; 256 is full).
template <class Blend>
void Walk(Image& target, const Image& brush, const StampPlacement& placement, uint32_t strength,
          Blend blend) {
    uint32_t weight[256];
    for (uint32_t a = 0; a < 256; ++a) weight[a] = Weight(a, strength);
    const Color32* pic = brush.Data();
    const auto bw = static_cast<size_t>(brush.Width());
    ForEachRun(target, brush, placement, [&](Run r) {
        Color32* row = &target.At(0, r.y);
        int sx = r.sx, sy = r.sy;
        for (int x = r.x0; x < r.x1; ++x, sx += r.fxX, sy += r.fyX) {
            const Color32 c = pic[static_cast<size_t>((sy + ONE / 2) >> 16) * bw +
                                  static_cast<size_t>((sx + ONE / 2) >> 16)];
            const uint32_t w = weight[c.a];
            if (w == 0) continue;
            blend(row[x], c, x, r.y, w);
        }
    });
}

// Over with a white tint (the brush colour as it is, alpha toward opaque), or
// Restore from `original`: each texel moves toward its source by w/256,
// rounded, as Lerp32 does; w = 0 leaves it as it is. Four texels at a time
// where SSE2 is there, the same arithmetic one texel at a time elsewhere.
void LerpWalk(Image& target, const Image& brush, const StampPlacement& placement, uint32_t strength,
              const Image* original) {
    const Color32* pic = brush.Data();
    const int bw = brush.Width();
    ForEachRun(target, brush, placement, [&](Run r) {
        uint32_t* row = reinterpret_cast<uint32_t*>(&target.At(0, r.y));
        const uint32_t* from =
            original ? reinterpret_cast<const uint32_t*>(original->Data()) +
                           static_cast<size_t>(r.y) * static_cast<size_t>(original->Width())
                     : nullptr;
        const auto* texels = reinterpret_cast<const uint32_t*>(pic);
        int x = r.x0, sx = r.sx, sy = r.sy;
        auto fetch = [&](int px, int py) {
            return texels[static_cast<size_t>((py + ONE / 2) >> 16) * static_cast<size_t>(bw) +
                          static_cast<size_t>((px + ONE / 2) >> 16)];
        };
#if defined(__SSE2__)
        if (bw < 32768 && brush.Height() < 32768) {
            // Sample positions of four texels; a texel index is y·width + x,
            // one multiply-add of the 16-bit halves (x high, y low).
            __m128i px = _mm_add_epi32(_mm_set1_epi32(sx + ONE / 2),
                                       _mm_set_epi32(3 * r.fxX, 2 * r.fxX, r.fxX, 0));
            __m128i py = _mm_add_epi32(_mm_set1_epi32(sy + ONE / 2),
                                       _mm_set_epi32(3 * r.fyX, 2 * r.fyX, r.fyX, 0));
            const __m128i stepX = _mm_set1_epi32(4 * r.fxX), stepY = _mm_set1_epi32(4 * r.fyX);
            const __m128i widthAndOne = _mm_set1_epi32(bw | (1 << 16));
            const __m128i full = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
            const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
            const __m128i zero = _mm_setzero_si128(), full32 = _mm_set1_epi32(256);
            const bool whole = strength >= static_cast<uint32_t>(ONE);
            const __m128i k = _mm_set1_epi16(static_cast<short>(whole ? 0 : strength));
            for (; x + 4 <= r.x1; x += 4) {
                const __m128i ix = _mm_srai_epi32(px, 16), iy = _mm_srai_epi32(py, 16);
                const __m128i at =
                    _mm_madd_epi16(_mm_or_si128(iy, _mm_slli_epi32(ix, 16)), widthAndOne);
                alignas(16) int idx[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(idx), at);
                const __m128i b = _mm_unpacklo_epi64(
                    _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(texels[idx[0]])),
                                       _mm_cvtsi32_si128(static_cast<int>(texels[idx[1]]))),
                    _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(texels[idx[2]])),
                                       _mm_cvtsi32_si128(static_cast<int>(texels[idx[3]]))));
                px = _mm_add_epi32(px, stepX);
                py = _mm_add_epi32(py, stepY);
                const __m128i a = _mm_srli_epi32(b, 24);
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
                const __m128i a257 = _mm_or_si128(a, _mm_slli_epi32(a, 8));
                const __m128i scaled = whole ? a257 : _mm_mulhi_epu16(a257, k);
                const __m128i w32 =
                    _mm_add_epi32(_mm_srli_epi32(scaled, 8),
                                  _mm_and_si128(_mm_srli_epi32(scaled, 7), _mm_set1_epi32(1)));
                // Four transparent taps leave the texels as they are; four
                // full ones land exactly on the source.
                const __m128i s = from ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x))
                                       : _mm_or_si128(b, opaque);
                __m128i* dst = reinterpret_cast<__m128i*>(row + x);
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(w32, full32)) == 0xFFFF) {
                    // Full weight lands on the source, also over a clear texel.
                    _mm_storeu_si128(dst, s);
                    continue;
                }
                const __m128i w16 = _mm_packs_epi32(w32, w32);     // w0 w1 w2 w3 (twice)
                const __m128i w01 = _mm_unpacklo_epi16(w16, w16);  // w0 w0 w1 w1 w2 w2 w3 w3
                const __m128i wLo = _mm_unpacklo_epi32(w01, w01);  // w0 ×4, w1 ×4
                const __m128i wHi = _mm_unpackhi_epi32(w01, w01);  // w2 ×4, w3 ×4
                const __m128i d = _mm_loadu_si128(dst);
                if (!from && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, opaque), opaque)) !=
                                 0xFFFF) {
                    // A texel that is not opaque takes the colour by straight alpha.
                    alignas(16) uint32_t ws[4], bs[4];
                    _mm_store_si128(reinterpret_cast<__m128i*>(ws), w32);
                    _mm_store_si128(reinterpret_cast<__m128i*>(bs), b);
                    for (int i = 0; i < 4; ++i)
                        if (ws[i] != 0) row[x + i] = OverTexel(row[x + i], bs[i], ws[i]);
                    continue;
                }
                auto lerp = [&](__m128i d16, __m128i s16, __m128i w) {
                    const __m128i t =
                        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, w)),
                                                    _mm_mullo_epi16(s16, w)),
                                      half);
                    return _mm_srli_epi16(t, 8);
                };
                const __m128i lo =
                    lerp(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), wLo);
                const __m128i hi =
                    lerp(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), wHi);
                _mm_storeu_si128(dst, _mm_packus_epi16(lo, hi));
            }
            sx += (x - r.x0) * r.fxX;
            sy += (x - r.x0) * r.fyX;
        }
#endif
        for (; x < r.x1; ++x, sx += r.fxX, sy += r.fyX) {
            const uint32_t b = fetch(sx, sy);
            const uint32_t w = Weight(b >> 24, strength);
            if (w == 0) continue;
            row[x] = from ? Lerp32(row[x], from[x], w) : OverTexel(row[x], b, w);
        }
    });
}

}  // namespace

StampPlacement PlaceStamp(glm::vec2 uv, float scale, float angle, glm::ivec2 brushSize,
                          int targetWidth, int targetHeight) {
    StampPlacement p;
    p.center = {uv.x * static_cast<float>(targetWidth), uv.y * static_cast<float>(targetHeight)};
    const float across = scale * static_cast<float>(targetWidth);
    const float aspect =
        brushSize.x > 0 ? static_cast<float>(brushSize.y) / static_cast<float>(brushSize.x) : 1.0f;
    p.size = {across, across * aspect};
    p.angle = angle;
    return p;
}

RectInt StampBounds(const StampPlacement& p, int targetWidth, int targetHeight) {
    if (!(p.size.x > 0.0f) || !(p.size.y > 0.0f) || !std::isfinite(p.center.x) ||
        !std::isfinite(p.center.y))
        return {};
    const float a = p.angle * DEG_TO_RAD;
    const float c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    // Half extents of the turned footprint, plus a texel for the bilinear taps.
    const float hx = (c * p.size.x + s * p.size.y) * 0.5f + 1.0f;
    const float hy = (s * p.size.x + c * p.size.y) * 0.5f + 1.0f;
    const float x0 = std::max(0.0f, std::floor(p.center.x - hx));
    const float y0 = std::max(0.0f, std::floor(p.center.y - hy));
    const float x1 = std::min(static_cast<float>(targetWidth), std::ceil(p.center.x + hx));
    const float y1 = std::min(static_cast<float>(targetHeight), std::ceil(p.center.y + hy));
    if (x1 <= x0 || y1 <= y0) return {};
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
            static_cast<int>(y1 - y0)};
}

void Stamp(Image& target, const Image& brush, const StampPlacement& placement,
           const StampParams& params) {
    if (target.IsEmpty() || brush.IsEmpty()) return;
    const auto strength = static_cast<uint32_t>(
        std::lround(std::clamp(params.strength, 0.0f, 1.0f) * static_cast<float>(ONE)));
    if (strength == 0) return;
    const Color32 t = params.tint;
    const bool white = t.r == 255 && t.g == 255 && t.b == 255;
    // Brush colour × tint.
    auto tinted = [t, white](Color32 b) {
        if (white) return b;
        return Color32{static_cast<uint8_t>(Mul255(b.r, t.r)),
                       static_cast<uint8_t>(Mul255(b.g, t.g)),
                       static_cast<uint8_t>(Mul255(b.b, t.b)), b.a};
    };
    switch (params.mode) {
        case StampMode::Over:
            if (white) {
                LerpWalk(target, brush, placement, strength, nullptr);
                break;
            }
            Walk(target, brush, placement, strength,
                 [&](Color32& d, Color32 b, int, int, uint32_t w) {
                     d = Unpack(OverTexel(Pack(d), Pack(tinted(b)), w));
                 });
            break;
        case StampMode::Add:
            Walk(target, brush, placement, strength,
                 [&](Color32& d, Color32 b, int, int, uint32_t w) {
                     const Color32 s = tinted(b);
                     auto add = [w](int dv, int sv) {
                         return static_cast<uint8_t>(
                             std::min(255, dv + static_cast<int>((sv * w + 128) >> 8)));
                     };
                     d = {add(d.r, s.r), add(d.g, s.g), add(d.b, s.b), Lerp8(d.a, 255, w)};
                 });
            break;
        case StampMode::Multiply:
            Walk(target, brush, placement, strength,
                 [&](Color32& d, Color32 b, int, int, uint32_t w) {
                     const Color32 s = tinted(b);
                     const Color32 m{static_cast<uint8_t>(Mul255(d.r, s.r)),
                                     static_cast<uint8_t>(Mul255(d.g, s.g)),
                                     static_cast<uint8_t>(Mul255(d.b, s.b)), d.a};
                     d = Unpack(Lerp32(Pack(d), Pack(m), w));
                 });
            break;
        case StampMode::Restore: {
            const Image* o = params.original;
            if (!o || o->Width() != target.Width() || o->Height() != target.Height()) return;
            LerpWalk(target, brush, placement, strength, o);
            break;
        }
    }
}

}  // namespace engine
