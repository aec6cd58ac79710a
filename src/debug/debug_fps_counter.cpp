#include "debug/debug_fps_counter.h"

#include "engine/platform/build_info.h"
#include "engine/platform/fps_counter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area_fitter.h"
#include "ui/ui_factory.h"

namespace {
constexpr glm::vec2 BUTTON_POSITION{50.0f, 50.0f};
constexpr float BUTTON_SIZE = 100.0f;
// Under the counter's own panel, over every game screen and dialog.
constexpr int SORT_ORDER = 29999;
}  // namespace

float DebugFpsCounter::ScaleFor(glm::vec2 reference, int screenWidth, int screenHeight) {
    if (screenWidth > screenHeight) return static_cast<float>(screenWidth) / reference.x;
    return static_cast<float>(screenHeight) / reference.y;
}

void DebugFpsCounter::Awake() {
    if (!ClaimInstance()) return;
    engine::GameObject* root = engine::CreateUIObject("FpsButtonCanvas", &transform());
    canvas = root->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
    canvas->sortOrder = SORT_ORDER;
    // Clear of a notch, like the game's own screens.
    engine::GameObject* safe = &ui_factory::Stretch(root, "SafeArea")->gameObject();
    safe->AddComponent<engine::SafeAreaFitter>();
    engine::Button* b = ui_factory::Button(
        safe, "FpsButton", "Textures/UI/panel_dark", {0.0f, 1.0f}, {0, 0},
        {BUTTON_SIZE, BUTTON_SIZE}, [this] { OnClickFpsButton(); }, "FPS", 34.0f);
    auto* rect = b->gameObject().GetComponent<engine::RectTransform>();
    rect->anchoredPosition = {BUTTON_POSITION.x, -BUTTON_POSITION.y};
    button = &b->gameObject();
    root->SetActive(false);
}

void DebugFpsCounter::Start() {
    isDevelopment = engine::IsDevelopmentBuild();
    fPSCounter = gameObject().GetComponent<engine::FpsCounter>();
    if (fPSCounter) fPSCounter->SetOperationMode(engine::FpsCounter::OperationMode::Off);
    canvas->gameObject().SetActive(Shown());
}

void DebugFpsCounter::LateUpdate() {
    if (!Shown()) return;
    const auto& screen = gameObject().GetWorld().screen;
    const float s = ScaleFor(guiScreenSize, screen.width, screen.height);
    canvas->scaleFactor = s;
    if (fPSCounter) fPSCounter->uiScale = s;
}

void DebugFpsCounter::OnClickFpsButton() {
    if (!Shown()) return;
    using Mode = engine::FpsCounter::OperationMode;
    switch (debugType) {
        case DebugType::Disable:
            debugType = DebugType::FPSOnly;
            break;
        case DebugType::FPSOnly:
            debugType = DebugType::AllInfo;
            break;
        case DebugType::AllInfo:
            debugType = DebugType::Disable;
            break;
    }
    if (!fPSCounter) return;
    fPSCounter->SetDeviceInfoVisible(debugType == DebugType::AllInfo);
    fPSCounter->SetOperationMode(debugType == DebugType::Disable ? Mode::Off : Mode::On);
}
