/*
 * Answers whether an object's pointer events and controls are let through, by walking from the
 * object up through its ancestors' groups. One group that refuses settles the answer.
 */
#include "engine/ui/canvas_group.h"

#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

CanvasGroup* CanvasGroup::FindNearest(GameObject& object) {
    for (GameObject* o = &object; o; o = o->GetParent())
        if (CanvasGroup* g = o->GetComponent<CanvasGroup>()) return g;
    return nullptr;
}

namespace {
// Walks the groups from `object` upwards; `blocks` tells whether a group stops it.
template <class Blocks>
bool AllowedBy(GameObject& object, Blocks blocks) {
    for (GameObject* o = &object; o; o = o->GetParent()) {
        for (const auto& c : o->Components()) {
            // The class is final, so an exact type match finds each group and makes the cast below
            // valid.
            if (typeid(*c) != typeid(CanvasGroup)) continue;
            auto* g = static_cast<CanvasGroup*>(c.get());
            if (!g->IsActiveAndEnabled() || g->IsDestroying()) continue;
            // Tested before ignoreParentGroups: a group that shuts out its parents still applies
            // its own setting.
            if (blocks(*g)) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}
}  // namespace

bool CanvasGroup::AllowsRaycasts(GameObject& object) {
    return AllowedBy(object, [](const CanvasGroup& g) { return !g.blocksRaycasts; });
}

bool CanvasGroup::AllowsInteraction(GameObject& object) {
    return AllowedBy(object, [](const CanvasGroup& g) { return !g.interactable; });
}

void CanvasGroup::Awake() {
    // Visit reads groups through the rectangle, so the object needs one.
    RectTransform::Of(&gameObject());
}

}  // namespace engine
