#pragma once
// The overlay service: full-screen layers (fades, tap catchers, input
// blockers, the loading screen) built from registered template collections,
// at most one live overlay per overlay class. They go on the service's own
// canvas or on one the caller names, stacked by display order. A dismissal
// is at once or after a delay; showing the class again cancels a pending one
// and keeps the overlay.
//
// An overlay on a scene canvas goes with its scene; its class then counts as
// absent, so a later show builds a fresh one.
//
// Shutdown (at the root object's shut-down) removes every overlay except the
// classes named in the settings asset's KeepAliveOverlayObjects.
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "app_system/component_singleton.h"
#include "core/base/i_game_registry.h"
#include "engine/core/handle.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/canvas.h"
#include "ui/overlay_container.h"
#include "ui/overlay_object.h"

class OverlayGroup : public app_system::ComponentSingleton<OverlayGroup>, public IGameRegistry {
  public:
    engine::Ref<engine::Canvas> overlayCanvas;
    // Live overlays by class, in the order they were shown.
    std::vector<std::pair<std::type_index, engine::Ref<OverlayObject>>> overlayObjects;
    std::vector<std::pair<std::type_index, engine::SequenceHandle>> waitSequences;
    std::vector<std::string> keepAliveOverlayObjects;  // short class names
    std::vector<std::shared_ptr<OverlayContainer>> overlayContainers;

    void SetupGameSetting(GameSetting* gameSetting) override;
    void Shutdown() override;

    // A new overlay of the class on `canvas` (the overlay canvas when null),
    // or nothing when one is live (a pending dismissal of it is cancelled) or
    // no collection has a template of the class.
    template <class T>
    T* Show(engine::Canvas* canvas = nullptr) {
        return static_cast<T*>(Show(typeid(T), canvas));
    }
    template <class T>
    T* Show(const engine::Prefab& overlayTemplate, engine::Canvas* canvas = nullptr) {
        return static_cast<T*>(Show(typeid(T), overlayTemplate, canvas));
    }
    OverlayObject* Show(std::type_index type, engine::Canvas* canvas = nullptr);
    OverlayObject* Show(std::type_index type, const engine::Prefab& overlayTemplate,
                        engine::Canvas* canvas = nullptr);

    // Removes the live overlay of the class now (delay 0: before the call
    // returns) or after `delayTime` seconds of game time.
    template <class T>
    void Dismiss(float delayTime = 0.0f) {
        Dismiss(typeid(T), delayTime);
    }
    void Dismiss(std::type_index type, float delayTime = 0.0f);

    template <class T>
    T* Get() {
        return static_cast<T*>(Get(typeid(T)));
    }
    OverlayObject* Get(std::type_index type);

    void SortInDisplayOrder() { sortInDisplayOrder(); }

    bool Add(std::shared_ptr<OverlayContainer> overlayContainer) {
        return template_list::Add(overlayContainers, std::move(overlayContainer));
    }
    void Remove(const std::string& containerName) {
        template_list::Remove(overlayContainers, containerName);
    }

  private:
    void sortInDisplayOrder();
    void CancelPendingDismissal(std::type_index type);
    void Unregister(std::type_index type);
};
