#include "ui/long_press_button.h"

#include "engine/time/time.h"

void LongPressButton::OnPointerDown(engine::PointerEventData&) {
    StopMonitor();
    IsLongTap = false;
    MonitorTimeRoutine = StartSequence(MonitorTime());
}

void LongPressButton::OnPointerUp(engine::PointerEventData&) {
    if (IsLongTap)
        EndLongPressEvent.Invoke();
    else
        PressEvent.Invoke();
    StopMonitor();
    IsLongTap = false;
}

void LongPressButton::OnPointerExit(engine::PointerEventData&) {
    StopMonitor();
    IsLongTap = false;
}

void LongPressButton::StopMonitor() {
    if (MonitorTimeRoutine) StopSequence(MonitorTimeRoutine);
    MonitorTimeRoutine = {};
}

engine::Sequence LongPressButton::MonitorTime() {
    float elapsed = 0.0f;
    while (true) {
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
        if (elapsed >= LongPressDuration) {
            IsLongTap = true;
            BegineLongPressEvent.Invoke();
            co_return;
        }
    }
}
