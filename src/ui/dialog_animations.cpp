#include "ui/dialog_animations.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"

std::shared_ptr<const engine::AnimatorController> DialogAnimatorController() {
    static std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto open = std::make_shared<engine::AnimationClip>("Open", 0.28f, false);
        open->AddCurve(
            "", engine::CurveProperty::LocalScale,
            {{0.0f, glm::vec3(0.6f)}, {0.18f, glm::vec3(1.06f)}, {0.28f, glm::vec3(1.0f)}});
        auto close = std::make_shared<engine::AnimationClip>("Close", 0.18f, false);
        close->AddCurve(
            "", engine::CurveProperty::LocalScale,
            {{0.0f, glm::vec3(1.0f)}, {0.06f, glm::vec3(1.05f)}, {0.18f, glm::vec3(0.5f)}});
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Open", open);
        c->AddState("Close", close);
        return c;
    }();
    return controller;
}
