#include "engine/paint/ring_brush.h"

#include <algorithm>

#include "engine/paint/brush_stamp.h"

namespace engine {

namespace {

// The dabs composited into a clear picture by straight alpha, so laying the
// result by its alpha lays every dab in turn. It is sampled at about twice
// the density of the target's texels under the widest dab (just under, so the
// brush keeps this size and not a halving), so a texel's share of each dab
// moves by at most a quarter texel. Null when the brush has no such picture.
std::shared_ptr<Texture2D> Fold(std::span<const RingDab> dabs, float widest, int targetWidth,
                                const Image* (PaintBrush::*shapeFor)(float) const,
                                float RingDab::*strength, const PaintBrush& brush) {
    if (targetWidth <= 0 || !(widest > 0.0f)) return nullptr;
    const float across = widest * static_cast<float>(targetWidth);
    const Image* outer = (brush.*shapeFor)(across);
    if (!outer || outer->IsEmpty()) return nullptr;
    const int w = std::max(1, static_cast<int>(std::floor(2.0f * across - 1.0f)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) *
                                                           static_cast<float>(outer->Height()) /
                                                           static_cast<float>(outer->Width()))));
    Image folded(w, h, {0, 0, 0, 0});
    const glm::vec2 size{static_cast<float>(w), static_cast<float>(h)};
    for (const RingDab& d : dabs) {
        const Image* shape = (brush.*shapeFor)(d.scale * static_cast<float>(targetWidth));
        if (!shape) continue;
        StampPlacement p;
        p.center = size * 0.5f;
        p.size = size * (d.scale / widest);
        StampParams params;
        params.strength = d.*strength;
        Stamp(folded, *shape, p, params);
    }
    return std::make_shared<Texture2D>(std::move(folded));
}

}  // namespace

namespace {

// One brush laying `dabs` at once: scale the widest dab's, colour alpha and
// normal blend 1.
PaintBrush FoldDabs(const PaintBrush& brush, std::span<const RingDab> dabs, int mainWidth,
                    int normalWidth) {
    PaintBrush ring;
    ring.colorBlend = brush.colorBlend;
    ring.color = brush.color;
    ring.color.a = 1.0f;
    ring.SetNormalBlend(1.0f);
    float widest = 0.0f;
    for (const RingDab& d : dabs) widest = std::max(widest, std::clamp(d.scale, 0.0f, 1.0f));
    ring.SetScale(widest);
    if (dabs.empty() || !(widest > 0.0f)) return ring;
    if (brush.BrushTexture())
        ring.SetBrushTexture(
            Fold(dabs, widest, mainWidth, &PaintBrush::ShapeFor, &RingDab::colorStrength, brush));
    if (brush.BrushNormalTexture())
        ring.SetBrushNormalTexture(Fold(dabs, widest, normalWidth, &PaintBrush::NormalShapeFor,
                                        &RingDab::normalStrength, brush));
    return ring;
}

}  // namespace

std::vector<PaintBrush> MakeRingBrushes(const PaintBrush& brush, std::span<const RingDab> dabs,
                                        int mainWidth, int normalWidth) {
    std::vector<PaintBrush> out;
    if (dabs.empty()) return out;
    size_t widest = 0;
    for (size_t i = 1; i < dabs.size(); ++i)
        if (dabs[i].scale > dabs[widest].scale) widest = i;
    if (widest > 0) out.push_back(FoldDabs(brush, dabs.first(widest), mainWidth, normalWidth));
    PaintBrush alone = brush;
    const RingDab& d = dabs[widest];
    alone.color.a = d.colorStrength;
    alone.SetScale(d.scale);
    alone.SetNormalBlend(d.colorStrength > 0.0f ? d.normalStrength / d.colorStrength : 0.0f);
    out.push_back(std::move(alone));
    if (widest + 1 < dabs.size())
        out.push_back(FoldDabs(brush, dabs.subspan(widest + 1), mainWidth, normalWidth));
    return out;
}

}  // namespace engine
