#pragma once
// The game's resident screen collections, listed in the settings asset: the
// dialog templates (GeneralDialog, template_::CustomDialog) and the overlay
// templates (Fade, TouchScreen, DeInputUI, template_::LoadingScreen,
// OverlayUI). Each is one shared asset however many scenes list it.
#include <memory>

#include "ui/dialog_container.h"
#include "ui/overlay_container.h"

namespace engine {
class Transform;
}

std::shared_ptr<DialogContainer> MakeResidentDialogContainer();
std::shared_ptr<OverlayContainer> MakeResidentOverlayContainer();

// Canvas sort orders: dialogs over every scene's UI, overlays over dialogs.
inline constexpr int DIALOG_CANVAS_SORT_ORDER = 100;
inline constexpr int OVERLAY_CANVAS_SORT_ORDER = 200;

// The dialog and overlay services with their canvases, under the resident
// root object (scene data of "Main").
void BuildScreenServices(engine::Transform* root);
