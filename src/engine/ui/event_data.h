#pragma once
// What pointer-event handlers receive, and the handler interfaces. A
// component receives an event by deriving from the interface; the event
// system delivers it to the first object, from the hit object upwards, that
// has an enabled handler for it, and there to every such handler.
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace engine {

struct RaycastResult {
    Ref<GameObject> gameObject;  // the object of the graphic hit
    glm::vec2 screenPosition{0.0f};
    int depth = 0;  // position in draw order (higher is on top)
};

// One per pointer, kept by the event system across the frames of a press.
class PointerEventData : public std::enable_shared_from_this<PointerEventData> {
  public:
    int pointerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};          // since the previous frame
    glm::vec2 pressPosition{0.0f};  // where the current press began

    Ref<GameObject> pointerEnter;     // innermost object the pointer is over
    Ref<GameObject> pointerPress;     // object that will get the release and click
    Ref<GameObject> rawPointerPress;  // object hit by the press
    Ref<GameObject> pointerDrag;      // object that takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;  // objects entered, innermost first

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;  // unscaled time of the last press
    bool used = false;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    void Use() { used = true; }
};

class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Sent to the drag target when a press begins, before any drag (a scroll
// view stops its inertia there).
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Delivery helpers.
class ExecuteEvents {
  public:
    // Calls `fn` on every enabled handler H on `target`; returns whether any was called.
    template <class H>
    static bool Execute(GameObject* target, PointerEventData& data,
                        void (H::*fn)(PointerEventData&)) {
        if (!target || target->IsDestroying()) return false;
        std::vector<H*> handlers;
        for (auto& c : target->Components())
            if (auto* h = dynamic_cast<H*>(c.get()); h && Receives(*c)) handlers.push_back(h);
        // A handler may disable or remove the next one.
        for (H* h : handlers)
            if (Receives(*dynamic_cast<Component*>(h))) (h->*fn)(data);
        return !handlers.empty();
    }
    // The first object from `start` upwards with an enabled handler H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* o = start; o; o = o->GetParent()) {
            if (o->IsDestroying()) continue;
            for (auto& c : o->Components())
                if (dynamic_cast<H*>(c.get()) && Receives(*c)) return o;
        }
        return nullptr;
    }
    // Delivers to the first object from `start` upwards that handles it;
    // returns that object.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data,
                                        void (H::*fn)(PointerEventData&)) {
        GameObject* target = GetEventHandler<H>(start);
        if (target) Execute<H>(target, data, fn);
        return target;
    }

  private:
    static bool Receives(const Component& c) { return c.IsActiveAndEnabled() && !c.IsDestroying(); }
};

}  // namespace engine
