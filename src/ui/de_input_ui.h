#pragma once
// A full-screen layer that swallows every touch while it exists:
//
//   DeInputUI::On();    // input off (a second On returns the same layer)
//   DeInputUI::Off();   // input back
//
// Deactivating or destroying the layer turns input back on as well.
#include "ui/overlay_object.h"

namespace engine {
class Canvas;
}

class DeInputUI : public OverlayObject {
  public:
    static DeInputUI* On(engine::Canvas* canvas = nullptr);
    static void Off();
    static bool IsDeInput();

    void OnDisable() override;
};
