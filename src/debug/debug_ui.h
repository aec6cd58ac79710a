#pragma once
// Pieces the debug scenes are built from: a menu screen with a scrolling list,
// and the button back to the test menu that every sandbox carries.
#include <string>
#include <vector>

#include "engine/core/world.h"

class TestMenuScene;
struct TestMenuData;

namespace debug_ui {

// A full menu scene: camera, backdrop, title, status line, the scrolling
// list of `entries` and its controller. `backToMenu` adds the way back.
TestMenuScene* BuildMenuScene(const std::string& title, std::vector<TestMenuData> entries,
                              bool backToMenu);

// A screen canvas for a sandbox, with the "Menu" button in the top-right
// corner and a title with a one-line hint along the top.
engine::GameObject* SandboxCanvas(const std::string& title, const std::string& hint);

// A small labelled button of a sandbox, anchored at `anchor` of the canvas.
void SandboxButton(engine::GameObject* canvas, const std::string& caption, glm::vec2 anchor,
                   glm::vec2 position, std::function<void()> onClick);

}  // namespace debug_ui
