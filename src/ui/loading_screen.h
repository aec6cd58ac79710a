#pragma once
// A layer with a spinning loading icon: two turns clockwise in a second,
// slowing towards the end of each second, for as long as it is shown. Shown
// and dismissed through the overlay service like any overlay.
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "ui/overlay_object.h"

namespace template_ {

class LoadingScreen : public OverlayObject {
  public:
    engine::Ref<engine::GameObject> loadingIcon;

    static constexpr float TURN_DEGREES = -720.0f;
    static constexpr float TURN_SECONDS = 1.0f;

    void Start() override;
};

}  // namespace template_
