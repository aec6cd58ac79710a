#include "app_system/wait_for_animation.h"

#include "engine/core/game_object.h"

namespace app_system {

WaitForAnimation::WaitForAnimation(engine::Animator* stateMachine, int layerNo)
    : _stateMachine(stateMachine), _layerNo(layerNo) {
    if (IsWatchable())
        _lastStateHash = _stateMachine->GetCurrentAnimatorStateInfo(_layerNo).fullPathHash;
}

bool WaitForAnimation::IsWatchable() const {
    engine::Animator* animator = _stateMachine.Get();
    if (!animator || animator->IsDestroying() || animator->gameObject().IsDestroying())
        return false;
    // A layer the machine does not have has nothing that could finish.
    return _layerNo >= 0 && _layerNo < animator->GetLayerCount();
}

bool WaitForAnimation::KeepWaiting() {
    if (!IsWatchable()) return false;
    const engine::AnimatorStateInfo info = _stateMachine->GetCurrentAnimatorStateInfo(_layerNo);
    return info.fullPathHash == _lastStateHash && info.normalizedTime < 1.0f;
}

engine::Sequence WaitForAnimation::Wait(engine::Animator* stateMachine) {
    // Held weakly across the frame: the machine may be destroyed meanwhile.
    return WaitOn(engine::Ref<engine::Animator>(stateMachine));
}

engine::Sequence WaitForAnimation::WaitOn(engine::Ref<engine::Animator> stateMachine) {
    co_await engine::NextFrame();
    co_await WaitForAnimation(stateMachine.Get(), 0);
}

}  // namespace app_system
