#include "ui/loading_screen.h"

#include "engine/tween/tween.h"

namespace template_ {

void LoadingScreen::Start() {
    engine::GameObject* icon = loadingIcon.Get();
    if (!icon) return;
    engine::Tween::LocalRotate(icon, {0.0f, 0.0f, TURN_DEGREES}, TURN_SECONDS,
                               engine::Ease::OutQuad)
        .SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace template_
