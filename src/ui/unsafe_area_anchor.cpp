/*
 * Takes the bar width from the mask, converts it to this canvas's units and moves or shrinks the
 * chosen rectangles by it. Start calls Measure before it asks IsMasked, because measuring can
 * switch the mask off.
 */
#include "ui/unsafe_area_anchor.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/unsafe_area_mask.h"

void UnsafeAreaAnchor::Start() {
    UnsafeAreaMask* mask = UnsafeAreaMask::Instance();
    if (!mask) return;
    mask->Measure();
    if (!mask->IsMasked()) return;

    // The mask's width is in its own canvas's units; ours may scale differently.
    padding = mask->MaskWidth();
    const engine::Canvas* maskCanvas = mask->canvas.Get();
    const engine::Canvas* ownCanvas = gameObject().GetComponentInParent<engine::Canvas>();
    // Times the mask's scale gives pixels, divided by ours gives our units: 60 units at scale 1.5
    // are 90 pixels, or 45 units at scale 2.
    if (maskCanvas && ownCanvas && ownCanvas->ScaleFactor() > 0)
        padding = padding * maskCanvas->ScaleFactor() / ownCanvas->ScaleFactor();

    if (IsSelfOnly) {
        engine::GameObject* parent = gameObject().GetParent();
        if (parent && parent->GetComponent<engine::Canvas>()) anchorReform(&gameObject(), padding);
    } else if (gameObject().GetComponent<engine::Canvas>()) {
        for (size_t i = 0; i < gameObject().Children().size(); ++i)
            anchorReform(gameObject().Children()[i].get(), padding);
    }
}

void UnsafeAreaAnchor::anchorReform(engine::GameObject* target, float size) {
    engine::RectTransform* rt = target ? target->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return;
    // Different anchors mean a stretched rectangle. Otherwise an anchor of 0 moves right by size,
    // 1 moves left, and exactly 0.5 stays.
    if (rt->anchorMin.x != rt->anchorMax.x) {
        rt->SetOffsetMin({rt->offsetMin().x + size, rt->offsetMin().y});
        rt->SetOffsetMax({rt->offsetMax().x - size, rt->offsetMax().y});
    } else if (rt->anchorMin.x != 0.5f) {
        rt->anchoredPosition.x += rt->anchorMin.x <= 0.5f ? size : -size;
    }
}
