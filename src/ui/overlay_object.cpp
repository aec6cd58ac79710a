#include "ui/overlay_object.h"

#include "engine/core/game_object.h"
#include "ui/graphic_cast.h"
#include "ui/overlay_group.h"
#include "ui/unsafe_area_anchor.h"

void OverlayObject::Awake() {
    if (maskEnabled) gameObject().AddComponent<GraphicCast>();
    nearestGroup = engine::CanvasGroup::FindNearest(gameObject());
    if (!gameObject().GetComponent<UnsafeAreaAnchor>())
        gameObject().AddComponent<UnsafeAreaAnchor>()->IsSelfOnly = true;
}

void OverlayObject::ChangeDisplayOrder(int displayOrder, bool isApply) {
    DisplayOrder = displayOrder;
    if (!isApply) return;
    if (OverlayGroup* group = OverlayGroup::Instance()) group->SortInDisplayOrder();
}
