#include "ui/long_press_event.h"

#include "app_system/action_helper.h"
#include "engine/core/game_object.h"

namespace app_system {

void LongPressEvent::Awake() {
    selectable = gameObject().GetComponent<engine::Selectable>();
}

void LongPressEvent::OnPointerDown(engine::PointerEventData& eventData) {
    // The event system keeps the pointer's data for the whole press; without
    // it (a press delivered by hand) the control is released with a copy.
    std::weak_ptr<engine::PointerEventData> pointer = eventData.weak_from_this();
    engine::PointerEventData snapshot = eventData;
    engine::Ref<LongPressEvent> self(this);
    holdTimer = ActionHelper::TimeToAction(this, Duration, [self, pointer, snapshot]() mutable {
        LongPressEvent* me = self.Get();
        if (!me) return;
        me->OnLongPress.Invoke();
        me->holdTimer = {};
        engine::Selectable* control = me->selectable.Get();
        std::shared_ptr<engine::PointerEventData> data = pointer.lock();
        if (!control) return;
        if (data) {
            control->OnPointerUp(*data);
            data->pointerPress = nullptr;
        } else {
            control->OnPointerUp(snapshot);
        }
    });
}

void LongPressEvent::OnPointerUp(engine::PointerEventData&) {
    cancel();
}

void LongPressEvent::OnPointerExit(engine::PointerEventData&) {
    cancel();
}

void LongPressEvent::cancel() {
    if (holdTimer) {
        StopSequence(holdTimer);
        holdTimer = {};
    }
    OnRelease.Invoke();
}

}  // namespace app_system
