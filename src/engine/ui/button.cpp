/*
 * Raises onClick for pointer clicks and code calls alike, behind one check.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Click() {
    if (!IsActiveAndEnabled() || IsDestroying() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

}  // namespace engine
