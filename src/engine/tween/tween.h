#pragma once
// Tweens: values eased over time, advanced once per frame by the current
// world's TweenSystem after the animators.
//
//   Tween::Float(image, image->GetAlpha(), 0.0f, 0.5f, Ease::Default,
//                [img = Ref<Image>(image)](float a) { if (img) img->SetAlpha(a); },
//                [] { /* faded out */ });
//   Tween::LocalRotate(icon, {0, 0, -720}, 1.0f, Ease::OutQuad).SetLoops(-1);
//   Tween::Kill(image);   // stops without completing: no callback, value stays
//
// Every tween may name a target (any engine object). A tween whose target has
// been destroyed stops silently, without calling its setter or completion
// again. Timing: a new tween shows its start value in the next tween pass and
// advances from the pass after that, so it completes `duration` seconds of
// game time after the frame it was made in.
#include <concepts>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/handle.h"
#include "engine/tween/ease.h"

namespace engine {

class GameObject;

enum class LoopType {
    Restart,      // every pass starts again from the start value
    Yoyo,         // passes alternate forward and backward
    Incremental,  // every pass continues from where the last one ended
};

// Names a running tween; stays valid (and harmless) after the tween ends.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id(id) {}

    // loops: number of passes, -1 for endless (the completion never runs).
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    // Advance with real time instead of scaled game time.
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    TweenHandle& OnComplete(std::function<void()> onComplete);

    bool IsActive() const;
    // complete: jump to the end value and run the completion.
    void Kill(bool complete = false) const;

    explicit operator bool() const { return id != 0; }
    bool operator==(const TweenHandle&) const = default;

    uint64_t id = 0;
};

class Tween {
  public:
    // Makes the current world's tween system and restores the default
    // settings; safe to call at every scene load (running tweens go on).
    static void Init();
    // Whether Init has run for the current world.
    static bool IsInitialized();
    // Ease::Default resolves to this when a tween is made.
    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);

    static TweenHandle Float(Ref<Object> target, float from, float to, float duration, Ease ease,
                             std::function<void(float)> setter,
                             std::function<void()> onComplete = {});
    static TweenHandle Vector3(Ref<Object> target, glm::vec3 from, glm::vec3 to, float duration,
                               Ease ease, std::function<void(const glm::vec3&)> setter,
                               std::function<void()> onComplete = {});

    // Transform tweens on a scene object (the object is the target). Start
    // values are read when the tween starts (after its delay).
    // Turns by `byEulerDegrees` about the object's own axes, relative to its
    // rotation at the start; -720 about z is two full turns.
    static TweenHandle LocalRotate(GameObject* object, glm::vec3 byEulerDegrees, float duration,
                                   Ease ease = Ease::Default);
    static TweenHandle LocalMove(GameObject* object, glm::vec3 to, float duration,
                                 Ease ease = Ease::Default);
    static TweenHandle LocalScale(GameObject* object, glm::vec3 to, float duration,
                                  Ease ease = Ease::Default);

    // Alpha fade of anything with GetAlpha()/SetAlpha(float) (UI images,
    // canvas groups), from its current alpha.
    template <class T>
    requires std::derived_from<T, Object> && requires(T& g) {
        { g.GetAlpha() } -> std::convertible_to<float>;
        g.SetAlpha(0.0f);
    }
    static TweenHandle Fade(T* graphic, float to, float duration,
                            std::function<void()> onComplete = {}, Ease ease = Ease::Default) {
        if (!graphic) return {};
        Ref<T> weak(graphic);
        return Float(
            Ref<Object>(graphic), graphic->GetAlpha(), to, duration, ease,
            [weak](float a) {
                if (T* g = weak.Get()) g->SetAlpha(a);
            },
            std::move(onComplete));
    }

    // Stops every tween of `target`; returns how many were stopped. Without
    // `complete` nothing more is called and values stay where they are.
    static int Kill(Ref<Object> target, bool complete = false);
    static void KillAll();
    static bool IsTweening(Ref<Object> target);
    static int ActiveCount();
};

}  // namespace engine
