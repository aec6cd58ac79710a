/*
 * Show asks the overlay group for a TouchScreen and hands it the callback, which Initialize wires
 * to a click entry on the event trigger. Dismiss takes the layer down through the same group.
 */
#include "ui/touch_screen.h"

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "ui/overlay_group.h"

TouchScreen* TouchScreen::Show(std::function<void()> clickEvent) {
    OverlayGroup* group = OverlayGroup::Instance();
    TouchScreen* screen = group ? group->Show<TouchScreen>(nullptr) : nullptr;
    // The callback is dropped uncalled here, so a caller whose flow waits for the tap must check
    // for null.
    if (!screen) return nullptr;
    screen->Initialize(std::move(clickEvent));
    return screen;
}

void TouchScreen::Dismiss() {
    OverlayGroup* group = OverlayGroup::Instance();
    if (!group || !group->Get<TouchScreen>()) {
        engine::Log::Warning("TouchScreen instans not found.");
        return;
    }
    group->Dismiss<TouchScreen>(0.0f);
}

void TouchScreen::Initialize(std::function<void()> clickEvent) {
    if (!eventTrigger) {
        engine::Log::Warning("EventTrigger not found.");
        eventTrigger = gameObject().AddComponent<engine::EventTrigger>();
    }
    eventTrigger->AddEntry(engine::EventTriggerType::PointerClick,
                           [clickEvent = std::move(clickEvent)](engine::PointerEventData&) {
                               if (clickEvent) clickEvent();
                           });
}
