/*
 * Measures the strip width from two placed rectangles, sizes the bars to it and answers width
 * queries from the result. Whether the mask applies is kept as the object's own active flag, which
 * Measure clears when there is nothing to cover.
 */
#include "ui/unsafe_area_mask.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

float UnsafeAreaMask::MaskViewPortWidth() const {
    if (!IsMasked()) return 0.0f;
    const engine::Canvas* c = canvas.Get();
    const int screenWidth = gameObject().GetWorld().screen.width;
    if (!c || screenWidth <= 0) return 0.0f;
    // Units times scale gives pixels: 54 units at scale 2 on a screen 1080 wide is 108 / 1080 =
    // 0.1.
    return maskWidth * c->ScaleFactor() / static_cast<float>(screenWidth);
}

void UnsafeAreaMask::Measure() {
    if (measured_) return;
    measured_ = true;
    engine::RectTransform* origin = origineTrans.Get();
    engine::UIImage* left = leftMask.Get();
    engine::Canvas* c = canvas.Get();
    // Without its scene references there is nothing to measure: no strips.
    maskWidth = 0.0f;
    if (origin && left && c) {
        origin->ForceUpdate();
        left->rectTransform()->ForceUpdate();
        const float scale = c->ScaleFactor();
        if (scale > 0)
            maskWidth =
                (origin->transform().GetPosition().x - left->transform().GetPosition().x) / scale;
        for (engine::UIImage* bar : {left, RightMask.Get()}) {
            if (!bar) continue;
            engine::RectTransform* rt = bar->rectTransform();
            rt->sizeDelta = {maskWidth, rt->sizeDelta.y};
        }
    }
    // Missing references leave the width at 0, so they switch the object off too.
    if (std::abs(maskWidth) < 1.0f) gameObject().SetActive(false);
}

void UnsafeAreaMask::Start() {
    Measure();
}
