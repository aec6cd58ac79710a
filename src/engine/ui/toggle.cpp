/*
 * Flips an on/off value and shows it through the mark's alpha, which LateUpdate sets again so that
 * direct writes to isOn become visible.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    // Stored before the event, so listeners already read the new value.
    isOn = value;
    ShowMark();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowMark();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowMark();
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowMark();
}

void Toggle::ShowMark() {
    if (Graphic* g = graphic.Get()) g->SetCrossFadeColor(Color(1, 1, 1, isOn ? 1.0f : 0.0f));
}

}  // namespace engine
