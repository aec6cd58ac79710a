#pragma once
// A scroll view: a content rectangle moved inside a viewport (which clips it,
// see RectMask) by dragging, with inertia after release. Normalised position
// 0 shows the bottom (left) end of the content, 1 the top (right) end; a
// content no larger than the viewport stays put.
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // the scroll view's own rectangle when not set
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    UIEvent<glm::vec2> onValueChanged;

    glm::vec2 GetNormalizedPosition();
    void SetNormalizedPosition(glm::vec2 value);
    float GetVerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    float GetHorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    void SetContent(RectTransform* rect) { content = rect; }

    glm::vec2 velocity{0.0f};  // canvas units per second
    void StopMovement() { velocity = {0.0f, 0.0f}; }
    bool IsDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void OnDisable() override;
    void LateUpdate() override;

  private:
    struct Bounds2 {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 Size() const { return max - min; }
    };
    RectTransform* View();
    bool Measure(Bounds2& view, Bounds2& contentBounds);
    // How far the content must move to be back inside the limits.
    glm::vec2 CalculateOffset(const Bounds2& view, const Bounds2& contentBounds,
                              glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 anchored);
    float NormalizedAxis(int axis);
    void SetNormalizedAxis(int axis, float value);
    static float RubberDelta(float overStretching, float viewSize);

    bool dragging_ = false;
    glm::vec2 pointerStartLocal_{0.0f};
    glm::vec2 contentStartPosition_{0.0f};
    glm::vec2 previousPosition_{0.0f};
    glm::vec2 lastNormalized_{0.0f};
    bool hasNormalized_ = false;
};

}  // namespace engine
