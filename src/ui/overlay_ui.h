#pragma once
// An overlay that lifts existing UI elements above the other overlays for a
// while: AddUI moves an element under it (keeping its place on screen) and
// Off puts every lifted element back under the parent it came from. It never
// swallows touches itself.
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "ui/overlay_object.h"

namespace engine {
class Canvas;
}

class OverlayUI : public OverlayObject {
  public:
    // Lifted element -> the parent it had before.
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Ref<engine::GameObject>>>
        containers;

    OverlayUI() { maskEnabled = true; }

    // Shows the OverlayUI (on `canvas`, or the overlay canvas); nothing when
    // there is no overlay service or one is already live.
    static OverlayUI* On(engine::Canvas* canvas = nullptr);
    static void AddUI(engine::GameObject* uiElement);
    // With isReturn the lifted elements go back first; otherwise they are
    // removed with the overlay.
    static void Off(bool isReturn = true);

    void Start() override;
};
