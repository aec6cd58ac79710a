/*
 * Keeps press and hover flags from pointer events and turns them, together with the interactable
 * state, into one tint on the target graphic. The handlers change flags and then call UpdateLook,
 * which picks the colour from the current state. LateUpdate repeats that call, so the look needs
 * no change notice.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!value) pressed_ = false;
    UpdateLook();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    // IsPressed needs both flags, so a press also marks the pointer as inside, whether or not an
    // enter event came first.
    inside_ = true;
    UpdateLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    UpdateLook();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    UpdateLook();
}

void Selectable::OnPointerExit(PointerEventData&) {
    // pressed_ stays set, so sliding back in before the release shows the pressed colour again.
    inside_ = false;
    UpdateLook();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UpdateLook();
}

void Selectable::OnDisable() {
    pressed_ = false;
    inside_ = false;
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint)
        g->SetCrossFadeColor(Color::White());
}

void Selectable::LateUpdate() {
    // Follows interactable changes made by code or by canvas groups above.
    UpdateLook();
}

void Selectable::UpdateLook() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color c = !IsInteractable() ? colors.disabledColor
              : IsPressed()     ? colors.pressedColor
                                : colors.normalColor;
    g->SetCrossFadeColor(c * colors.colorMultiplier);
}

}  // namespace engine
