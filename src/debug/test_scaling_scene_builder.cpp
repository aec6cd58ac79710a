// Scene "TestScaling": three blocks that keep growing and shrinking to random
// sizes, each at its own pace.
#include "debug/debug_ui.h"
#include "debug/scaling_object.h"
#include "engine/render/mesh_primitives.h"

void BuildTestScalingScene(engine::Scene&) {
    debug_ui::SandboxCamera({0.0f, 1.5f, -9.0f}, {8.0f, 0.0f, 0.0f}, {0.3f, 0.36f, 0.45f, 1.0f});
    const engine::Color colors[] = {
        {1.0f, 0.45f, 0.42f, 1.0f}, {1.0f, 0.78f, 0.2f, 1.0f}, {0.4f, 0.85f, 0.7f, 1.0f}};
    // Matched by index with the colours above; both arrays need an entry for every pass of the
    // loop.
    const float paces[] = {0.6f, 1.0f, 1.6f};
    for (int i = 0; i < 3; ++i) {
        // The middle block is centred: (i - 1) * 2.4 puts the three at x = -2.4, 0 and 2.4.
        engine::GameObject* block =
            debug_ui::MeshObject("ScalingObject", engine::MeshPrimitives::Box(),
                                 debug_ui::PlainMaterial(colors[i]), {(i - 1) * 2.4f, 0.0f, 0.0f});
        auto* scaling = block->AddComponent<ScalingObject>();
        // Only the time differs between blocks; the target scale is the same, so differences in
        // pace come from this value.
        scaling->scaleTime = paces[i];
        scaling->targetScale = 1.3f;
    }
    debug_ui::SandboxCanvas("SCALING SANDBOX", "Each block picks a new size when it gets there");
}
