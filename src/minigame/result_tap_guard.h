#pragma once
// Keeps a result screen's "tap anywhere" from being taken by a finger that
// was still playing: a press made before the screen came up, or while it
// settles, and a stroke across it (a drag, not a tap) never count as a tap.
// Put it on the view's root, above the tap area: a drag found there takes the
// press away from the tap area's button.
#include "engine/core/component.h"
#include "engine/ui/event_data.h"

namespace engine {
class Button;
}

class ResultTapGuard : public engine::Component, public engine::IDragHandler {
  public:
    engine::Button* tapArea = nullptr;
    float settleTime = 0.4f;  // seconds after the screen comes up

    void OnEnable() override;
    void Update() override;
    void OnDrag(engine::PointerEventData&) override {}

    // Whether a tap would count now.
    bool IsArmed() const { return armed; }

  private:
    float shownFor = 0.0f;
    bool armed = false;
};
