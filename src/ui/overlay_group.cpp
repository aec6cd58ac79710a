#include "ui/overlay_group.h"

#include <algorithm>
#include <boost/core/demangle.hpp>

#include "app_system/action_helper.h"
#include "core/base/game_setting.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "ui/display_order.h"

namespace {

bool IsLive(const OverlayObject* overlay) {
    return overlay && !overlay->IsDestroying() && !overlay->gameObject().IsDestroying();
}

// "Fade" for Fade, "LoadingScreen" for template_::LoadingScreen.
std::string ShortClassName(std::type_index type) {
    const std::string full = boost::core::demangle(type.name());
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>') --depth;
        if (depth == 0 && full[i] == ':' && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

template <class Pairs>
auto FindEntry(Pairs& pairs, std::type_index type) {
    return std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == type; });
}

}  // namespace

void OverlayGroup::SetupGameSetting(GameSetting* gameSetting) {
    if (!gameSetting) return;
    // Every scene load passes the resident collection again: it is listed once.
    template_list::AddOnce(overlayContainers, gameSetting->ResidentialOverlayAsset);
    keepAliveOverlayObjects = gameSetting->KeepAliveOverlayObjects;
}

OverlayObject* OverlayGroup::Get(std::type_index type) {
    auto it = FindEntry(overlayObjects, type);
    if (it == overlayObjects.end()) return nullptr;
    OverlayObject* overlay = it->second.Get();
    if (IsLive(overlay)) return overlay;
    // Gone with its scene (or destroyed by someone else): the class is free.
    overlayObjects.erase(it);
    CancelPendingDismissal(type);
    return nullptr;
}

OverlayObject* OverlayGroup::Show(std::type_index type, engine::Canvas* canvas) {
    const ClassTemplate* t = template_list::Find(overlayContainers, type);
    if (!t) return nullptr;
    return Show(type, t->build, canvas);
}

OverlayObject* OverlayGroup::Show(std::type_index type, const engine::Prefab& overlayTemplate,
                                  engine::Canvas* canvas) {
    if (Get(type)) {
        CancelPendingDismissal(type);
        return nullptr;
    }
    if (!canvas) canvas = overlayCanvas.Get();
    if (!canvas || !overlayTemplate) return nullptr;
    engine::GameObject* root = engine::Instantiate(overlayTemplate, &canvas->transform());
    OverlayObject* overlay = root ? root->GetComponent<OverlayObject>() : nullptr;
    if (!overlay || std::type_index(typeid(*overlay)) != type) {
        engine::Log::Error("Overlay template does not build the overlay class asked for");
        if (root) engine::Destroy(root);
        return nullptr;
    }
    overlayObjects.emplace_back(type, overlay);
    sortInDisplayOrder();
    return overlay;
}

void OverlayGroup::Dismiss(std::type_index type, float delayTime) {
    OverlayObject* overlay = Get(type);
    if (!overlay) return;
    CancelPendingDismissal(type);
    const engine::Ref<engine::GameObject> root(&overlay->gameObject());
    const engine::Ref<OverlayGroup> self(this);
    engine::SequenceHandle pending =
        app_system::ActionHelper::TimeToAction(this, delayTime, [self, type, root] {
            if (OverlayGroup* group = self.Get()) {
                if (auto w = FindEntry(group->waitSequences, type); w != group->waitSequences.end())
                    group->waitSequences.erase(w);
                group->Unregister(type);
            }
            if (engine::GameObject* o = root.Get()) engine::Destroy(o);
        });
    if (pending && FindEntry(overlayObjects, type) != overlayObjects.end())
        waitSequences.emplace_back(type, pending);
}

void OverlayGroup::CancelPendingDismissal(std::type_index type) {
    auto it = FindEntry(waitSequences, type);
    if (it == waitSequences.end()) return;
    StopSequence(it->second);
    waitSequences.erase(it);
}

void OverlayGroup::Unregister(std::type_index type) {
    if (auto it = FindEntry(overlayObjects, type); it != overlayObjects.end())
        overlayObjects.erase(it);
}

void OverlayGroup::sortInDisplayOrder() {
    engine::Canvas* canvas = overlayCanvas.Get();
    if (!canvas) return;
    std::vector<std::pair<engine::GameObject*, int>> entries;
    for (const auto& [type, ref] : overlayObjects)
        if (OverlayObject* o = ref.Get(); IsLive(o))
            entries.emplace_back(&o->gameObject(), o->DisplayOrder);
    display_order::Stack(canvas->transform(), std::move(entries));
}

void OverlayGroup::Shutdown() {
    StopAllSequences();
    const auto live = overlayObjects;
    overlayObjects.clear();
    waitSequences.clear();
    for (const auto& [type, ref] : live) {
        OverlayObject* overlay = ref.Get();
        if (!IsLive(overlay)) continue;
        const std::string name = ShortClassName(typeid(*overlay));
        if (std::find(keepAliveOverlayObjects.begin(), keepAliveOverlayObjects.end(), name) !=
            keepAliveOverlayObjects.end())
            overlayObjects.emplace_back(typeid(*overlay), overlay);
        else
            engine::Destroy(&overlay->gameObject());
    }
}
