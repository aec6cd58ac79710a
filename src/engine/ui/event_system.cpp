/*
 * Turns each frame's input state into handler calls. PreUpdate refreshes the one shared
 * PointerEventData, hit-tests the current canvas pass and hands the hit to the press, drag or
 * release step. The press step stores its targets in that data, and the later steps act on those
 * stored targets rather than searching again. UpdateHover runs in all three phases and compares
 * the stored hover list with the new hit's ancestors.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas_system.h"

namespace engine {

EventSystem::EventSystem()
    : world_(World::TryCurrent()), pointer_(std::make_shared<PointerEventData>()) {}

EventSystem& EventSystem::Current() {
    return World::Current().GetSystem<EventSystem>();
}

void EventSystem::SetMultiTouchEnabled(bool on) {
    World& w = world_ ? *world_ : World::Current();
    w.input.multiTouchEnabled = on;
}

bool EventSystem::MultiTouchEnabled() const {
    const World& w = world_ ? *world_ : World::Current();
    return w.input.multiTouchEnabled;
}

bool EventSystem::IsPointerOverGameObject() {
    World& w = world_ ? *world_ : World::Current();
    return CanvasSystem::Of(w).RaycastTop(w.input.position) != nullptr;
}

void EventSystem::PreUpdate() {
    World& w = world_ ? *world_ : World::Current();
    if (!enabled) return;
    CanvasSystem& canvases = CanvasSystem::Of(w);
    const InputState& in = w.input;
    PointerEventData& p = *pointer_;
    // The first pass has no earlier position to subtract, so its delta is zero.
    p.delta = tracking_ ? in.position - p.position : glm::vec2(0.0f);
    p.position = in.position;
    p.used = false;
    tracking_ = true;

    // Down and up are tested separately, so a tap that starts and ends within one frame still gets
    // both its press and its release.
    if (in.down) {
        RaycastResult r;
        GameObject* hit = canvases.RaycastCurrent(p.position, &r);
        ProcessPress(hit, r);
    } else if (in.held && p.IsPointerMoving()) {
        RaycastResult r;
        GameObject* hit = canvases.RaycastCurrent(p.position, &r);
        p.pointerCurrentRaycast = r;
        UpdateHover(hit);
        ProcessDrag();
    }
    if (in.up) {
        RaycastResult r;
        GameObject* hit = canvases.RaycastCurrent(p.position, &r);
        p.pointerCurrentRaycast = r;
        // Delivers the last movement before the drag ends. A press in this same frame has no
        // movement to deliver.
        if (!in.down && p.IsPointerMoving()) ProcessDrag();
        ProcessRelease(hit);
    }
}

void EventSystem::ProcessPress(GameObject* hit, const RaycastResult& raycast) {
    PointerEventData& p = *pointer_;
    World& w = world_ ? *world_ : World::Current();
    // The jump from the last touch to this one is not a movement of the finger.
    p.delta = {0.0f, 0.0f};
    p.eligibleForClick = true;
    p.dragging = false;
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    p.pointerPressRaycast = raycast;
    p.pointerCurrentRaycast = raycast;
    UpdateHover(hit);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, p, &IPointerDownHandler::OnPointerDown);
    // An object that handles clicks but not pointer-down must still be remembered, or its click
    // would never be sent.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    const double now = w.time.unscaledTime;
    // Must run before clickTime is overwritten. Each press is compared with the one before it, so
    // with a 0.3 window presses at 1.0, 1.2 and 1.4 on one object count 1, 2, 3. Pressing nothing
    // resets the count to 1.
    if (pressed && lastPress_.Get() == pressed && now - p.clickTime < doubleClickTime)
        ++p.clickCount;
    else
        p.clickCount = 1;
    p.clickTime = now;
    lastPress_ = pressed;
    p.pointerPress = pressed;
    p.rawPointerPress = hit;
    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (GameObject* drag = p.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, p, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessDrag() {
    PointerEventData& p = *pointer_;
    GameObject* drag = p.pointerDrag.Get();
    if (!drag) return;
    if (!p.dragging) {
        const glm::vec2 moved = p.position - p.pressPosition;
        const float threshold = static_cast<float>(std::max(0, pixelDragThreshold));
        // Compares squared lengths: with threshold 10, a move of (6, 8) gives 36 + 64 = 100 and
        // starts the drag. The distance is measured from the press, so slow movement adds up
        // across frames.
        if (!p.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, p, &IBeginDragHandler::OnBeginDrag);
            p.dragging = true;
        }
    }
    if (!p.dragging) return;
    // The drag takes over: a pressed control that is not the drag target
    // lets go, and the press can no longer become a click.
    if (GameObject* press = p.pointerPress.Get(); press && press != drag) {
        // Clearing pointerPress afterwards keeps ProcessRelease from sending a second pointer-up.
        // When one object is both press and drag target this block is skipped and a click stays
        // possible.
        ExecuteEvents::Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
    }
    // Read again because the handlers called above can change the drag target.
    if (p.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(p.pointerDrag.Get(), p, &IDragHandler::OnDrag);
}

void EventSystem::ProcessRelease(GameObject* hit) {
    PointerEventData& p = *pointer_;
    if (GameObject* press = p.pointerPress.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
    // Compares handlers, not hit objects, so pressing a button's label and releasing on its
    // background still clicks the button.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (GameObject* press = p.pointerPress.Get();
        press && press == clickHandler && p.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, p,
                                                     &IPointerClickHandler::OnPointerClick);
    // Runs after the click and before the reset below, so click and end-drag handlers can still
    // see dragging as true.
    if (GameObject* drag = p.pointerDrag.Get(); drag && p.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, p, &IEndDragHandler::OnEndDrag);
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerDrag = nullptr;
    p.dragging = false;
    // The finger has lifted: it is over nothing any more.
    UpdateHover(nullptr);
}

void EventSystem::UpdateHover(GameObject* target) {
    PointerEventData& p = *pointer_;
    std::vector<GameObject*> chain;
    for (GameObject* o = target; o; o = o->GetParent()) chain.push_back(o);
    auto inChain = [&](GameObject* o) {
        return std::find(chain.begin(), chain.end(), o) != chain.end();
    };
    // Moving from child X to its sibling Y under A turns {X, A} into {Y, A}: X gets exit, Y gets
    // enter and A gets nothing. The copy keeps the old list for the enter test once hovered is
    // rewritten.
    const std::vector<Ref<GameObject>> old = p.hovered;
    for (const Ref<GameObject>& ref : old) {
        GameObject* o = ref.Get();
        if (o && !inChain(o))
            ExecuteEvents::Execute<IPointerExitHandler>(o, p, &IPointerExitHandler::OnPointerExit);
    }
    // Updated between the two loops, so exit handlers see the old hover state and enter handlers
    // the new one.
    p.hovered.clear();
    for (GameObject* o : chain) p.hovered.emplace_back(o);
    p.pointerEnter = target;
    for (GameObject* o : chain) {
        const bool wasIn = std::any_of(old.begin(), old.end(),
                                       [&](const Ref<GameObject>& r) { return r.Get() == o; });
        if (!wasIn)
            ExecuteEvents::Execute<IPointerEnterHandler>(o, p,
                                                         &IPointerEnterHandler::OnPointerEnter);
    }
}

}  // namespace engine
