#include "minigame/result_tap_guard.h"

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"

void ResultTapGuard::OnEnable() {
    shownFor = 0.0f;
    armed = false;
    if (tapArea) tapArea->interactable = false;
}

void ResultTapGuard::Update() {
    shownFor += engine::Time::DeltaTime();
    // Armed once the screen has settled and no finger from before is down.
    if (!armed && shownFor >= settleTime && !engine::Input::GetMouseButton(0)) armed = true;
    if (tapArea) tapArea->interactable = armed;
}
