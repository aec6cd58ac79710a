#pragma once
// The developer's frame-rate overlay: frame rate, and the average and worst
// frame time of the last second, in a small panel drawn over everything;
// optionally the device's facts below them (renderer, GL version, window and
// drawable size, processor count, build type). It samples every frame, shown
// or not, so the figures are right the moment it is switched on.
//
// Its panel hangs from the top-left corner of the screen at `position`
// (canvas units from the corner, right and down), drawn at `uiScale` pixels
// per unit. It is as wide as its longest line but stays on screen; a line
// too long for the room wraps.
#include <deque>
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/platform/system_info.h"

namespace engine {

class GameObject;
class Canvas;
class Label;
class RectTransform;

class FpsCounter : public Component {
  public:
    enum class OperationMode { Off, On };

    glm::vec2 position{170.0f, 50.0f};
    float uiScale = 1.0f;
    float refreshInterval = 0.25f;  // seconds between text updates

    void SetOperationMode(OperationMode mode);
    OperationMode GetOperationMode() const { return mode_; }
    void SetDeviceInfoVisible(bool visible);
    bool IsDeviceInfoVisible() const { return deviceInfo_; }
    // The facts the device lines show, instead of asking the device (a tool
    // showing another device's facts, or a test with long ones).
    void SetDeviceFacts(const SystemInfo& facts);

    // Figures of the last second of frames.
    struct Figures {
        float framesPerSecond = 0;
        float averageMilliseconds = 0;
        float worstMilliseconds = 0;
    };
    Figures Measure() const;
    // What the panel shows now (empty while off).
    std::string Text() const;
    GameObject* Panel() const { return panel_; }

    void Awake() override;
    void LateUpdate() override;

  private:
    void Refresh();
    std::string Compose() const;

    struct Sample {
        double at;
        float seconds;
    };
    std::deque<Sample> samples_;
    OperationMode mode_ = OperationMode::Off;
    bool deviceInfo_ = false;
    SystemInfo system_;
    bool factsGiven_ = false;
    float sinceRefresh_ = 0;
    GameObject* panel_ = nullptr;
    Canvas* canvas_ = nullptr;
    RectTransform* panelRect_ = nullptr;
    Label* label_ = nullptr;
};

}  // namespace engine
