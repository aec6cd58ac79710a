#include "ui/button_extention.h"

#include "engine/core/game_object.h"

bool ButtonExtention::Enabled(const engine::Button* button) {
    if (!button || button->IsDestroying() || button->gameObject().IsDestroying()) return false;
    if (!button->interactable) return false;
    return button->IsActiveAndEnabled();
}
