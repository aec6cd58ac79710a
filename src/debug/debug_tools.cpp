#include "debug/debug_tools.h"

#include "core/scene_registry.h"
#include "debug/debug_fps_counter.h"
#include "engine/core/world.h"
#include "engine/platform/fps_counter.h"

void BuildTestMenuScene(engine::Scene& scene);
void BuildSelectGameScene(engine::Scene& scene);
void BuildTestPaintScene(engine::Scene& scene);
void BuildTestIronVertexScene(engine::Scene& scene);
void BuildTestScalingScene(engine::Scene& scene);
void BuildTestDetergentScene(engine::Scene& scene);
void BuildTestDragScene(engine::Scene& scene);
void BuildTestLaundryScene(engine::Scene& scene);
void BuildTestIronScene(engine::Scene& scene);
void BuildTestBubbleScene(engine::Scene& scene);
void BuildTestMetaballScene(engine::Scene& scene);

namespace {
// The frame-rate button and counter, on a child of the resident root object.
void AddFpsCounter(engine::GameObject& root) {
    engine::GameObject* fps = engine::CreateGameObject("DebugFpsCounter", &root.transform);
    fps->AddComponent<engine::FpsCounter>();
    fps->AddComponent<DebugFpsCounter>()->isShowFPSDebugButon = true;
}
}  // namespace

void RegisterDebugTools(engine::World& world) {
    world.RegisterScene("TestMenu", BuildTestMenuScene);
    world.RegisterScene("SelectGame", BuildSelectGameScene);
    world.RegisterScene("TestPaint", BuildTestPaintScene);
    world.RegisterScene("TestIronVertex", BuildTestIronVertexScene);
    world.RegisterScene("TestScaling", BuildTestScalingScene);
    world.RegisterScene("TestDetergent", BuildTestDetergentScene);
    world.RegisterScene("TestDrag", BuildTestDragScene);
    world.RegisterScene("TestLaundry", BuildTestLaundryScene);
    world.RegisterScene("TestIron", BuildTestIronScene);
    world.RegisterScene("TestBubble", BuildTestBubbleScene);
    world.RegisterScene("TestMetaball", BuildTestMetaballScene);
    AddResidentPart(&AddFpsCounter);
}
