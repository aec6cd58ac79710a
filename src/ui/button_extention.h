#pragma once
// Whether a button would react to a tap right now.
#include "engine/core/handle.h"
#include "engine/ui/button.h"

class ButtonExtention {
  public:
    ButtonExtention() = delete;
    // False for no button or a non-interactable one; otherwise whether it is
    // enabled on an object active in the hierarchy.
    static bool Enabled(const engine::Button* button);
    static bool Enabled(const engine::Ref<engine::Button>& button) { return Enabled(button.Get()); }
};
