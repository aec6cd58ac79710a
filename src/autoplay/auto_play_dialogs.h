#pragma once
// The built-in player's answer to a dialog shown by the dialog service over
// the game (the saving-off notice): it waits for the dialog to open, lifts a
// finger it still has on the game (a finger already down can't tap), taps the
// first shown button as a person would, and taps it again every half second
// until the dialog is gone (a tap can be swallowed, e.g. by an input blocker).
#include "engine/core/handle.h"

class GeneralDialog;

class AutoPlayDialogs {
  public:
    // Frames between two taps on a dialog that is still open.
    static constexpr int RETAP_FRAMES = 30;

    // Once per frame. True while a dialog is in the way: the visit waits.
    bool Step();

  private:
    engine::Ref<GeneralDialog> answered;
    int framesSinceTap = 0;
};
