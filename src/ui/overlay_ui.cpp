#include "ui/overlay_ui.h"

#include <algorithm>

#include "ui/graphic_cast.h"
#include "ui/overlay_group.h"

OverlayUI* OverlayUI::On(engine::Canvas* canvas) {
    OverlayGroup* group = OverlayGroup::Instance();
    return group ? group->Show<OverlayUI>(canvas) : nullptr;
}

void OverlayUI::AddUI(engine::GameObject* uiElement) {
    OverlayGroup* group = OverlayGroup::Instance();
    OverlayUI* self = group ? group->Get<OverlayUI>() : nullptr;
    if (!self || !uiElement) return;
    if (uiElement->GetParent() == &self->gameObject()) return;
    const bool listed = std::any_of(self->containers.begin(), self->containers.end(),
                                    [&](const auto& e) { return e.first.Get() == uiElement; });
    if (listed) return;
    self->containers.emplace_back(uiElement, uiElement->GetParent());
    uiElement->transform.SetParent(&self->transform(), true);
}

void OverlayUI::Off(bool isReturn) {
    OverlayGroup* group = OverlayGroup::Instance();
    if (!group) return;
    if (OverlayUI* self = group->Get<OverlayUI>(); self && isReturn) {
        for (const auto& [element, parent] : self->containers)
            if (engine::GameObject* e = element.Get())
                e->transform.SetParent(parent ? &parent.Get()->transform : nullptr, true);
        self->containers.clear();
    }
    group->Dismiss<OverlayUI>(0.0f);
}

void OverlayUI::Start() {
    if (auto* cast = gameObject().GetComponent<GraphicCast>()) cast->SetEnabled(false);
}
