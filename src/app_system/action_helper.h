#pragma once
// Runs a callback later without a per-frame handler of its own: after some
// seconds of game time, after some frames, on the next frame or at the end of
// this frame. Each call starts a timed sequence owned by `instance`, so the
// callback never runs once that component's object is deactivated or the
// component destroyed, or once the returned handle is stopped.
//
// Immediate cases (no time or no frames to wait) call back inside the call and
// return an empty handle: nothing is pending.
#include <functional>

#include "engine/sequence/sequence.h"

namespace engine {
class Component;
}

namespace app_system {

class ActionHelper {
  public:
    ActionHelper() = delete;

    static engine::SequenceHandle TimeToAction(engine::Component* instance, float waitTime,
                                               std::function<void()> callback);
    // With waitFrame = N the callback runs during the N-th frame after this one.
    static engine::SequenceHandle FrameToAction(engine::Component* instance, int waitFrame,
                                                std::function<void()> callback);
    // After the current frame has been drawn.
    static engine::SequenceHandle FrameEndToAction(engine::Component* instance,
                                                   std::function<void()> callback);
    static engine::SequenceHandle FrameNextToAction(engine::Component* instance,
                                                    std::function<void()> callback);

  private:
    static engine::Sequence timeToAction(float waitTime, std::function<void()> callback);
    static engine::Sequence frameToAction(int waitFrame, std::function<void()> callback);
    static engine::Sequence frameEndToAction(std::function<void()> callback);
    static engine::SequenceHandle Start(engine::Component* instance, engine::Sequence sequence);
};

}  // namespace app_system
