#include "ui/de_input_ui.h"

#include <algorithm>

#include "ui/overlay_group.h"

DeInputUI* DeInputUI::On(engine::Canvas* canvas) {
    OverlayGroup* group = OverlayGroup::Instance();
    if (!group) return nullptr;
    if (DeInputUI* shown = group->Show<DeInputUI>(canvas)) return shown;
    return group->Get<DeInputUI>();
}

void DeInputUI::Off() {
    if (OverlayGroup* group = OverlayGroup::Instance()) group->Dismiss<DeInputUI>(0.0f);
}

bool DeInputUI::IsDeInput() {
    OverlayGroup* group = OverlayGroup::Instance();
    return group && group->Get<DeInputUI>();
}

void DeInputUI::OnDisable() {
    // Only for the registered layer: an old one going at the end of the frame
    // must not take down the one shown after it.
    OverlayGroup* group = OverlayGroup::Instance();
    if (!group) return;
    auto it = std::find_if(group->overlayObjects.begin(), group->overlayObjects.end(),
                           [this](const auto& e) { return e.second.Get() == this; });
    if (it != group->overlayObjects.end()) Off();
}
