#pragma once
// The built-in player's answer to a dialog shown by the dialog service over
// the game (the saving-off notice): it waits for the dialog to open, taps its
// first shown button once, as a person would, and lets the game go on.
#include "engine/core/handle.h"

class GeneralDialog;

class AutoPlayDialogs {
  public:
    // Once per frame. True while a dialog is in the way: the visit waits.
    bool Step();

  private:
    engine::Ref<GeneralDialog> answered;
};
