/*
 * Setting a picture stores the texture and builds its chain of halved images at once; a later
 * lookup only walks that chain and returns a pointer into it. Copies of a brush share the chain,
 * and the pointer is good only while some brush still holds it.
 */
#include "engine/paint/paint_brush.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Fraction(float v) {
    // NaN is tested first because clamp would hand it back unchanged.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// Half the size; colour averaged by alpha so transparent texels don't darken
// the edge.
Image Halve(const Image& src) {
    const int w = std::max(1, src.Width() / 2), h = std::max(1, src.Height() / 2);
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 4; ++k) {
                // The bits of k walk the 2 × 2 block; an odd last column is left out, so width 9
                // gives 4.
                const Color32 p = src.AtClamped(x * 2 + (k & 1), y * 2 + (k >> 1));
                r += p.r * p.a;
                g += p.g * p.a;
                b += p.b * p.a;
                a += p.a;
            }
            // Nothing to average, and a would be the divisor below.
            if (a == 0) continue;
            // One opaque texel of red 200 among three clear ones keeps red (51000 + 127) / 255 =
            // 200, with alpha 257 / 4 = 64.
            out.At(x, y) = {
                static_cast<uint8_t>((r + a / 2) / a), static_cast<uint8_t>((g + a / 2) / a),
                static_cast<uint8_t>((b + a / 2) / a), static_cast<uint8_t>((a + 2) / 4)};
        }
    return out;
}

}  // namespace

PaintBrush::PaintBrush(std::shared_ptr<Texture> texture, float scale, const Color& c) : color(c) {
    SetBrushTexture(std::move(texture));
    SetScale(scale);
}

void PaintBrush::SetBrushTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    shape_ = MakeLevels(texture_);
}

void PaintBrush::SetBrushNormalTexture(std::shared_ptr<Texture> texture) {
    normalTexture_ = std::move(texture);
    normalShape_ = MakeLevels(normalTexture_);
}

std::shared_ptr<const PaintBrush::Levels> PaintBrush::MakeLevels(
    const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
    auto levels = std::make_shared<Levels>();
    levels->push_back(texture->GetImage());
    while (levels->back().Width() > 8 && levels->back().Height() > 8)
        levels->push_back(Halve(levels->back()));
    return levels;
}

const Image* PaintBrush::Level(const std::shared_ptr<const Levels>& levels, float texels) {
    if (!levels || levels->empty()) return nullptr;
    // With widths 256, 128 and 64, asking for 100 stops at 128; asking for 300 stays at full size.
    size_t i = 0;
    while (i + 1 < levels->size() && static_cast<float>((*levels)[i + 1].Width()) >= texels) ++i;
    return &(*levels)[i];
}

void PaintBrush::SetScale(float scale) {
    scale_ = Fraction(scale);
}

void PaintBrush::SetNormalBlend(float blend) {
    normalBlend_ = Fraction(blend);
}

}  // namespace engine
