#pragma once
// An on/off switch. A click flips it; onValueChanged is raised with the new
// value whenever the value changes (by a click or SetIsOn), never when it is
// set to the value it already has. Writing `isOn` directly (builders) sets the
// start value without the event. `graphic` (the check mark) shows while on.
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    bool isOn = true;
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    void ShowMark();
};

}  // namespace engine
