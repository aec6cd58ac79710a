#pragma once
// Raises OnLongPress once a press has been held for Duration seconds, and
// OnRelease whenever the press ends (release or the finger leaving). A long
// press that fired takes the press away from the control on the same object:
// it drops its pressed look and releasing the finger makes no click.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/event_data.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace app_system {

class LongPressEvent : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerExitHandler {
  public:
    float Duration = 1.0f;
    engine::UIEvent<> OnLongPress;
    engine::UIEvent<> OnRelease;

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

  private:
    void cancel();

    engine::SequenceHandle holdTimer;
    engine::Ref<engine::Selectable> selectable;
};

}  // namespace app_system
