#pragma once
// Pieces the debug scenes are built from: a menu screen with a scrolling list,
// and the button back to the test menu that every sandbox carries.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/color.h"
#include "minigame/scene_props.h"

namespace engine {
class Label;
class Material;
class Mesh;
}  // namespace engine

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

// The main camera at `position`, turned by `euler` degrees, and a sun.
engine::GameObject* SandboxCamera(glm::vec3 position, glm::vec3 euler, engine::Color background);
// An object drawing `mesh` with `material` (the mini-games' own helper).
using scene_props::MeshObject;
// A lit material of one colour, or of a picture when `texture` is set.
std::shared_ptr<engine::Material> PlainMaterial(engine::Color color,
                                                const std::string& texture = "");

// A line of text along the bottom of a sandbox that shows `read()` every frame.
engine::Label* Readout(engine::GameObject* canvas, float y, std::function<std::string()> read);

}  // namespace debug_ui

// Frames a camera that looks straight down so that a rectangle of the ground
// (world x and z) stays whole between the UI's top and bottom bands, on any
// screen shape: the camera keeps its height and narrows or widens its view.
class TopDownFraming : public engine::Component {
  public:
    glm::vec2 areaMin{-2.0f, -2.0f};
    glm::vec2 areaMax{2.0f, 2.0f};
    float groundY = 0.0f;
    // Canvas units kept clear along the top and the bottom of the screen.
    float topUnits = 0.0f;
    float bottomUnits = 0.0f;
    // Canvas units kept clear at each side (a tool nearer the camera than
    // the ground looks a little larger).
    float sideUnits = 30.0f;
    engine::GameObject* canvas = nullptr;  // converts the bands to pixels

    void Frame();
    void Start() override { Frame(); }
    void LateUpdate() override { Frame(); }
};

// Keeps a label showing a value of the scene.
class SandboxReadout : public engine::Component {
  public:
    engine::Label* label = nullptr;
    std::function<std::string()> read;

    void LateUpdate() override;
};
