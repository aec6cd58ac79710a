// Layout and hit testing of a full screen of UI.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace {

// 300 elements: 20 rows (a panel with a layout group and a canvas group),
// each with 7 buttons that carry an image and an icon child.
void BuildScreen(engine::World& world) {
    world.screen.width = 1080;
    world.screen.height = 1920;
    engine::GameObject* root = engine::CreateUIObject("Canvas");
    root->AddComponent<engine::Canvas>();
    int elements = 1;
    for (int row = 0; row < 20; ++row) {
        engine::GameObject* panel = engine::CreateUIObject("Row", &root->transform);
        auto* rt = panel->GetComponent<engine::RectTransform>();
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->anchoredPosition = {0, -96.0f * row};
        rt->sizeDelta = {0, 90};
        panel->AddComponent<engine::UIImage>();
        panel->AddComponent<engine::CanvasGroup>();
        panel->AddComponent<engine::HorizontalLayoutGroup>()->spacing = 4;
        ++elements;
        for (int i = 0; i < 7; ++i) {
            engine::GameObject* b = engine::CreateUIObject("Button", &panel->transform);
            b->GetComponent<engine::RectTransform>()->sizeDelta = {140, 80};
            b->AddComponent<engine::UIImage>();
            b->AddComponent<engine::Button>();
            engine::GameObject* icon = engine::CreateUIObject("Icon", &b->transform);
            icon->GetComponent<engine::RectTransform>()->Stretch(8, 8, 8, 8);
            icon->AddComponent<engine::UIImage>()->raycastTarget = false;
            elements += 2;
        }
    }
    (void)elements;  // 1 + 20 + 280 = 301
}

void BM_LayoutAndHitTest300(benchmark::State& state) {
    engine::World world;
    BuildScreen(world);
    engine::CanvasSystem& canvases = engine::CanvasSystem::Of(world);
    float y = 0;
    for (auto _ : state) {
        canvases.UpdateLayout();
        y = y > 1900 ? 0 : y + 37;
        benchmark::DoNotOptimize(canvases.RaycastCurrent({533, y}));
    }
    state.counters["elements"] = static_cast<double>(canvases.Elements().size());
}
BENCHMARK(BM_LayoutAndHitTest300)->Unit(benchmark::kMicrosecond);

// A whole headless frame with a tap in progress: layout, dispatch, the rest.
void BM_FrameWithTap300(benchmark::State& state) {
    engine::World world;
    BuildScreen(world);
    bool down = false;
    for (auto _ : state) {
        if (down)
            engine::ScriptedPointer::Release({300, 1800});
        else
            engine::ScriptedPointer::Press({300, 1800});
        down = !down;
        world.Step(1.0 / 60.0);
    }
}
BENCHMARK(BM_FrameWithTap300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
