#pragma once
// Tells a short press from a long press on one control. A release before
// LongPressDuration raises PressEvent; holding that long raises
// BegineLongPressEvent at once and EndLongPressEvent on release. The finger
// leaving the control cancels the hold without an event. The hold is timed
// frame by frame in scaled game time.
#include "engine/core/component.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/event_data.h"
#include "engine/ui/ui_event.h"

class LongPressButton : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerExitHandler {
  public:
    float LongPressDuration = 1.0f;  // seconds, 0..5 in scenes
    bool IsLongTap = false;
    engine::UIEvent<> PressEvent;
    engine::UIEvent<> BegineLongPressEvent;
    engine::UIEvent<> EndLongPressEvent;
    engine::SequenceHandle MonitorTimeRoutine;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

  private:
    engine::Sequence MonitorTime();
    void StopMonitor();
};
