#include "app_system/action_helper.h"

#include "engine/core/component.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace app_system {

namespace {

void Call(const std::function<void()>& callback) {
    if (callback) callback();
}

}  // namespace

engine::SequenceHandle ActionHelper::Start(engine::Component* instance, engine::Sequence sequence) {
    if (!instance) {
        engine::Log::Error("ActionHelper: no component to run the action on");
        return {};
    }
    return instance->StartSequence(std::move(sequence));
}

engine::SequenceHandle ActionHelper::TimeToAction(engine::Component* instance, float waitTime,
                                                  std::function<void()> callback) {
    return Start(instance, timeToAction(waitTime, std::move(callback)));
}

engine::SequenceHandle ActionHelper::FrameToAction(engine::Component* instance, int waitFrame,
                                                   std::function<void()> callback) {
    return Start(instance, frameToAction(waitFrame, std::move(callback)));
}

engine::SequenceHandle ActionHelper::FrameEndToAction(engine::Component* instance,
                                                      std::function<void()> callback) {
    return Start(instance, frameEndToAction(std::move(callback)));
}

engine::SequenceHandle ActionHelper::FrameNextToAction(engine::Component* instance,
                                                       std::function<void()> callback) {
    return FrameToAction(instance, 1, std::move(callback));
}

engine::Sequence ActionHelper::timeToAction(float waitTime, std::function<void()> callback) {
    if (waitTime > 0.0f) co_await engine::WaitSeconds(waitTime);
    Call(callback);
}

engine::Sequence ActionHelper::frameToAction(int waitFrame, std::function<void()> callback) {
    if (waitFrame > 0) {
        const int endFrame = engine::Time::FrameCount() + waitFrame;
        while (engine::Time::FrameCount() < endFrame) co_await engine::NextFrame();
    }
    Call(callback);
}

engine::Sequence ActionHelper::frameEndToAction(std::function<void()> callback) {
    co_await engine::EndOfFrame();
    Call(callback);
}

}  // namespace app_system
