#pragma once
// Several dabs of one brush laid one over the other about the same point (a
// full-strength centre ringed by wider, softer dabs, as the iron presses),
// laid as at most three dabs.
//
// The dabs before the widest are folded into one brush: its picture is the
// picture the widest of them samples, at the same size, with each of them
// composited into it in order (laying a colour by a, then by b, is laying it
// by 1 − (1 − a)(1 − b)). The widest dab is laid as it is, so a stroke reaches
// texel for texel as far as before, and a faint edge that rounds to nothing
// dab by dab stays as it was; the dabs after it, if any, fold into a third.
// Over and restore strokes fold this way; additive and multiplying colour do
// not, and want the dabs one by one.
#include <span>
#include <vector>

#include "engine/paint/paint_brush.h"

namespace engine {

struct RingDab {
    float scale = 0.1f;           // the dab's footprint, as PaintBrush::SetScale
    float colorStrength = 1.0f;   // the colour part's strength (the brush colour's alpha)
    float normalStrength = 1.0f;  // the normal part's (colour alpha × normal blend)
    bool operator==(const RingDab&) const = default;
};

// The brushes that lay `dabs` of `brush` (its pictures; its colour's rgb and
// colour blend), in order, on paint targets `mainWidth` and `normalWidth`
// texels wide (0: a part that is not painted, left out of the folds). Turn
// each with rotateAngle as the dabs would be. Made once
// and kept: a fold costs about one dab per folded dab on the brush picture.
std::vector<PaintBrush> MakeRingBrushes(const PaintBrush& brush, std::span<const RingDab> dabs,
                                        int mainWidth, int normalWidth);

// Whether a brush's strokes fold into a ring brush (its colour lays over).
inline bool FoldsIntoRing(const PaintBrush& brush) {
    return brush.colorBlend == PaintBrush::ColorBlend::Normal;
}

}  // namespace engine
