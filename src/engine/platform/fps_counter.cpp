#include "engine/platform/fps_counter.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace engine {

namespace {
constexpr double WINDOW_SECONDS = 1.0;
constexpr float FONT_SIZE = 26.0f;
constexpr float LINE_HEIGHT = FONT_SIZE * 1.3f;
constexpr float PADDING = 12.0f;
// The panel is as wide as its longest line, up to this, and never reaches
// past the screen's right edge (less this margin): longer lines wrap.
constexpr float MAX_PANEL_WIDTH = 900.0f;
constexpr float SCREEN_MARGIN = 16.0f;
// Over every game canvas and dialog.
constexpr int SORT_ORDER = 30000;
}  // namespace

void FpsCounter::Awake() {
    GameObject* root = CreateUIObject("FpsCounterCanvas", &transform());
    canvas_ = root->AddComponent<Canvas>();
    canvas_->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas_->sortOrder = SORT_ORDER;

    panel_ = CreateUIObject("Panel", &root->transform);
    panelRect_ = RectTransform::Of(panel_);
    panelRect_->anchorMin = panelRect_->anchorMax = panelRect_->pivot = {0.0f, 1.0f};
    auto* backdrop = panel_->AddComponent<UIImage>();
    backdrop->color = {0.05f, 0.06f, 0.1f, 0.85f};
    backdrop->raycastTarget = false;  // never in the way of a tap

    GameObject* text = CreateUIObject("Text", &panel_->transform);
    RectTransform::Of(text)->Stretch(PADDING, PADDING, PADDING, PADDING);
    label_ = text->AddComponent<Label>();
    label_->fontSize = FONT_SIZE;
    label_->color = {0.75f, 1.0f, 0.6f, 1.0f};
    label_->wordWrap = true;
    label_->alignment = TextAnchor::UpperLeft;
    panel_->SetActive(false);
}

void FpsCounter::SetOperationMode(OperationMode mode) {
    mode_ = mode;
    if (mode_ == OperationMode::On && deviceInfo_ && !factsGiven_)
        system_ = QuerySystemInfo(gameObject().GetWorld());
    Refresh();
}

void FpsCounter::SetDeviceInfoVisible(bool visible) {
    deviceInfo_ = visible;
    if (deviceInfo_ && !factsGiven_) system_ = QuerySystemInfo(gameObject().GetWorld());
    Refresh();
}

FpsCounter::Figures FpsCounter::Measure() const {
    Figures f;
    if (samples_.empty()) return f;
    double total = 0;
    float worst = 0;
    for (const Sample& s : samples_) {
        total += s.seconds;
        worst = std::max(worst, s.seconds);
    }
    if (total <= 0) return f;
    f.framesPerSecond = static_cast<float>(samples_.size() / total);
    f.averageMilliseconds = static_cast<float>(total / samples_.size() * 1000.0);
    f.worstMilliseconds = worst * 1000.0f;
    return f;
}

std::string FpsCounter::Compose() const {
    const Figures f = Measure();
    std::string text = fmt::format("{:.1f} FPS\nframe {:.1f} ms avg, {:.1f} ms worst",
                                   f.framesPerSecond, f.averageMilliseconds, f.worstMilliseconds);
    if (deviceInfo_) {
        const SystemInfo& s = system_;
        const World& world = gameObject().GetWorld();
        text +=
            fmt::format("\nRenderer: {}\nGL: {}", s.graphicsDeviceName, s.graphicsDeviceVersion);
        if (s.windowWidth > 0)
            text += fmt::format("\nWindow {} x {}, drawable {} x {}", s.windowWidth, s.windowHeight,
                                world.screen.width, world.screen.height);
        else
            text += fmt::format("\nNo window, drawable {} x {}", world.screen.width,
                                world.screen.height);
        text += fmt::format("\nCPU cores: {}\nBuild: {}", s.processorCount, s.buildType);
    }
    return text;
}

std::string FpsCounter::Text() const {
    return mode_ == OperationMode::On ? label_->text : std::string();
}

void FpsCounter::Refresh() {
    sinceRefresh_ = 0;
    const bool on = mode_ == OperationMode::On;
    if (panel_->ActiveSelf() != on) panel_->SetActive(on);
    if (!on) return;
    label_->text = Compose();
    const int lines =
        static_cast<int>(std::count(label_->text.begin(), label_->text.end(), '\n')) + 1;
    panelRect_->anchoredPosition = {position.x, -position.y};
    const float scale = uiScale > 0 ? uiScale : 1.0f;
    const float screenUnits = static_cast<float>(gameObject().GetWorld().screen.width) / scale;
    const float room = std::max(screenUnits - position.x - SCREEN_MARGIN, 4 * PADDING);
    label_->wordWrap = false;
    const float natural = label_->PreferredWidth();
    label_->wordWrap = true;
    const float width = natural > 0 ? std::min({natural + 2 * PADDING, MAX_PANEL_WIDTH, room})
                                    : std::min(MAX_PANEL_WIDTH, room);
    const float height = label_->PreferredHeight(width - 2 * PADDING);
    panelRect_->sizeDelta = {width, (height > 0 ? height : lines * LINE_HEIGHT) + 2 * PADDING};
}

void FpsCounter::SetDeviceFacts(const SystemInfo& facts) {
    system_ = facts;
    factsGiven_ = true;
    Refresh();
}

void FpsCounter::LateUpdate() {
    const World& world = gameObject().GetWorld();
    const double now = world.time.unscaledTime;
    samples_.push_back({now, world.time.unscaledDeltaTime});
    while (!samples_.empty() && samples_.front().at <= now - WINDOW_SECONDS) samples_.pop_front();
    canvas_->scaleFactor = uiScale;
    if (mode_ != OperationMode::On) return;
    sinceRefresh_ += world.time.unscaledDeltaTime;
    if (sinceRefresh_ >= refreshInterval) Refresh();
}

}  // namespace engine
