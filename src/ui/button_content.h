#pragma once
// One button of a dialog: its kind and the button itself.
#include "core/base/dialog_button_desc.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"

struct ButtonContent {
    ButtonType type = ButtonType::YES;
    engine::Ref<engine::Button> button;
};
