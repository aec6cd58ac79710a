#pragma once
// A full-screen layer that turns any tap into one callback ("tap anywhere to
// go on"):
//
//   TouchScreen::Show([] { TouchScreen::Dismiss(); /* go on */ });
#include <functional>

#include "engine/core/handle.h"
#include "engine/ui/event_trigger.h"
#include "ui/overlay_object.h"

class TouchScreen : public OverlayObject {
  public:
    engine::Ref<engine::EventTrigger> eventTrigger;

    // Nothing when one is already live (it keeps its callback) or there is no template.
    static TouchScreen* Show(std::function<void()> clickEvent);
    static void Dismiss();

    // Adds a click entry calling clickEvent (entries add up over calls).
    void Initialize(std::function<void()> clickEvent);
};
