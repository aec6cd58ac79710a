#pragma once
// A push button: raises onClick when a press is released over it.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    UIEvent<> onClick;

    // A click from code, as a tap would do it: nothing when the button is
    // disabled, inactive or not interactable.
    void Click();

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
