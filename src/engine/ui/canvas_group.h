#pragma once
// Settings shared by a UI subtree: an alpha that multiplies every graphic
// below, whether the subtree can be hit by the pointer at all, and whether its
// controls react. A group with ignoreParentGroups starts afresh instead of
// combining with the groups above it.
#include "engine/core/component.h"

namespace engine {

class CanvasGroup final : public Component {
  public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;  // false: nothing in the subtree receives pointer events
    bool interactable = true;    // false: controls in the subtree are inert
    bool ignoreParentGroups = false;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }

    // The nearest enabled group on the object or its ancestors, or nothing.
    static CanvasGroup* FindNearest(GameObject& object);
    // Whether the groups from `object` upwards let pointer events through /
    // let controls react.
    static bool AllowsRaycasts(GameObject& object);
    static bool AllowsInteraction(GameObject& object);

    void Awake() override;
};

}  // namespace engine
