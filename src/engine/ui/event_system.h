#pragma once
// Delivers the primary pointer to the UI, once per frame before any Start or
// Update:
//  - press: the topmost pointer target under the finger (see CanvasSystem)
//    gets pointer-down (the first handler from it upwards); the object that
//    will get the release and the click, and the drag target, are noted;
//  - while held: enter/exit as the finger moves over objects; once it has
//    moved `pixelDragThreshold` pixels from the press, the drag begins (a
//    pressed control that is not the drag target is released without a click);
//  - release: pointer-up to the pressed object, click when it is still the
//    click handler under the finger, end of drag, then exit from everything
//    entered (the finger has lifted).
// Switched off (`enabled` false) nothing is delivered; layout still runs.
#include <memory>
#include <vector>

#include "engine/core/system.h"
#include "engine/ui/event_data.h"

namespace engine {

class World;

class EventSystem : public System {
  public:
    EventSystem();
    // The current world's event system, made when missing.
    static EventSystem& Current();

    bool enabled = true;
    int pixelDragThreshold = 10;
    double doubleClickTime = 0.3;  // presses closer than this count up clickCount

    // Several touches at once; off, only the first touch is reported.
    void SetMultiTouchEnabled(bool enabled);
    bool MultiTouchEnabled() const;

    // The pointer being tracked (its data lives as long as the system).
    PointerEventData& Pointer() { return *pointer_; }
    // Whether the pointer is over a UI pointer target now.
    bool IsPointerOverGameObject();

    void PreUpdate() override;
    int Order() const override { return -190; }

  private:
    void ProcessPress(GameObject* hit, const RaycastResult& raycast);
    void ProcessDrag();
    void ProcessRelease(GameObject* hit);
    void UpdateHover(GameObject* target);

    World* world_ = nullptr;
    std::shared_ptr<PointerEventData> pointer_;
    Ref<GameObject> lastPress_;
    bool tracking_ = false;
};

}  // namespace engine
