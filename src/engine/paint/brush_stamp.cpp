#include "engine/paint/brush_stamp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// The brush texel nearest a sample position (sx, sy) (fixed point, texel
// centres at integers); transparent outside the picture. The brush keeps its
// picture at about the footprint's size, so the nearest texel is enough.
inline Color32 Sample(const Image& brush, int sx, int sy) {
    const int x = (sx + ONE / 2) >> 16, y = (sy + ONE / 2) >> 16;
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(brush.Width()) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(brush.Height()))
        return {0, 0, 0, 0};
    return brush.Data()[static_cast<size_t>(y) * brush.Width() + x];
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

// Calls blend(texel, brushTexel, x, y, w) for every target texel under the
// brush with weight w in 1..256 (alpha × strength; 256 is full).
template <class Blend>
void Walk(Image& target, const Image& brush, const StampPlacement& placement, uint32_t strength,
          Blend blend) {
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
        int sx = static_cast<int>(std::lround((bx + m.dxX * lo) * ONE));
        int sy = static_cast<int>(std::lround((by + m.dyX * lo) * ONE));
        Color32* row = &target.At(0, y);
        for (int x = lo; x < hi; ++x, sx += fxX, sy += fyX) {
            const Color32 b = Sample(brush, sx, sy);
            if (b.a == 0) continue;
            // alpha × 257 × strength: 0..65535, then 0..256.
            const uint32_t w = ((((b.a * 257u) * strength) >> 16) + 128u) >> 8;
            if (w == 0) continue;
            blend(row[x], b, x, y, w);
        }
    }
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
            Walk(target, brush, placement, strength,
                 [&](Color32& d, Color32 b, int, int, uint32_t w) {
                     if (d.a == 255) {
                         const uint32_t s = Pack(tinted(b)) | 0xFF000000u;  // toward opaque
                         d = Unpack(Lerp32(Pack(d), s, w));
                     } else {
                         d = OverClear(d, tinted(b), w);
                     }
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
            Walk(target, brush, placement, strength,
                 [&](Color32& d, Color32, int x, int y, uint32_t w) {
                     d = Unpack(Lerp32(Pack(d), Pack(o->At(x, y)), w));
                 });
            break;
        }
    }
}

}  // namespace engine
