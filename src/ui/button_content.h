#pragma once
// One button of a dialog: its kind and the button itself.
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "ui/dialog_button_desc.h"

struct ButtonContent {
    ButtonType type = ButtonType::YES;
    engine::Ref<engine::Button> button;
};
