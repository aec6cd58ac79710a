#pragma once
// The square "FPS" button in the top-left corner of development builds. Each
// tap steps the frame-rate counter (engine::FpsCounter, on the same object)
// through off, frame rate only, and frame rate with the device's facts.
//
// The button is laid out on a 1080 x 1920 reference (`guiScreenSize`) at
// (50, 50), 100 units square, from the top-left corner, scaled by the
// screen's width over the reference width on a landscape screen and by its
// height over the reference height otherwise.
#include <glm/vec2.hpp>

#include "app_system/component_singleton.h"

namespace engine {
class Canvas;
class FpsCounter;
class GameObject;
}  // namespace engine

class DebugFpsCounter : public app_system::ComponentSingleton<DebugFpsCounter> {
  public:
    enum class DebugType { Disable = 0, FPSOnly = 1, AllInfo = 2 };

    glm::vec2 guiScreenSize{1080.0f, 1920.0f};
    bool isShowFPSDebugButon = false;
    bool isDevelopment = false;  // set before the first frame from the build
    DebugType debugType = DebugType::Disable;
    engine::FpsCounter* fPSCounter = nullptr;

    // The button's scale for a screen of this size.
    static float ScaleFor(glm::vec2 guiScreenSize, int screenWidth, int screenHeight);
    // The button's tap: steps to the next level.
    void OnClickFpsButton();
    engine::GameObject* Button() const { return button; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

  private:
    bool Shown() const { return isDevelopment && isShowFPSDebugButon; }

    engine::Canvas* canvas = nullptr;
    engine::GameObject* button = nullptr;
};
