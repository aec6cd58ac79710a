#pragma once
// A wait condition for timed sequences: holds while the state that was current
// on one layer of an animation state machine when the wait was made is still
// current and has not yet played to its end (normalized time below 1).
//
//   animator->Play("Open");
//   co_await WaitForAnimation::Wait(animator);   // one frame, then the wait
//
// The wait ends at once when the state machine is gone or being destroyed.
#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/sequence/sequence.h"

namespace app_system {

class WaitForAnimation : public engine::CustomWait {
  public:
    explicit WaitForAnimation(engine::Animator* stateMachine, int layerNo = 0);

    bool KeepWaiting() override;

    // Waits one frame, so that a state just asked for is current, then waits
    // on a WaitForAnimation for layer 0.
    static engine::Sequence Wait(engine::Animator* stateMachine);

  private:
    static engine::Sequence WaitOn(engine::Ref<engine::Animator> stateMachine);
    bool IsWatchable() const;

    engine::Ref<engine::Animator> _stateMachine;
    int _lastStateHash = 0;
    int _layerNo = 0;
};

}  // namespace app_system
