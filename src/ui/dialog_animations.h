#pragma once
// The pop-in and pop-out of dialog panels: an animator controller with the
// states "Open" and "Close" that scale the panel.
#include <memory>

namespace engine {
class AnimatorController;
}

std::shared_ptr<const engine::AnimatorController> DialogAnimatorController();
