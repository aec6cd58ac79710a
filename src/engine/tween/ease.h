#pragma once
// Easing curves for tweens: each maps the linear progress 0..1 of a tween to
// an eased progress (0 at the start, 1 at the end; Back and Elastic overshoot
// on the way).
namespace engine {

enum class Ease {
    Default,  // the tween library's default (OutQuad), resolved when a tween is made
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// `t` is clamped to 0..1. Ease::Default evaluates as OutQuad.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
