#include "engine/tween/ease.h"

// tweeny's headers lean on these without including them.
#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace engine {

namespace {

template <class E>
float Run(const E& easing, float t) {
    return easing.run(t, 0.0f, 1.0f);
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    using tweeny::easing;
    t = std::clamp(t, 0.0f, 1.0f);
    // Exact ends, whatever rounding the curve formulas do there.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return Run(easing::quadraticIn, t);
        case Ease::Default:
        case Ease::OutQuad:
            return Run(easing::quadraticOut, t);
        case Ease::InOutQuad:
            return Run(easing::quadraticInOut, t);
        case Ease::InCubic:
            return Run(easing::cubicIn, t);
        case Ease::OutCubic:
            return Run(easing::cubicOut, t);
        case Ease::InOutCubic:
            return Run(easing::cubicInOut, t);
        case Ease::InQuart:
            return Run(easing::quarticIn, t);
        case Ease::OutQuart:
            return Run(easing::quarticOut, t);
        case Ease::InOutQuart:
            return Run(easing::quarticInOut, t);
        case Ease::InSine:
            return Run(easing::sinusoidalIn, t);
        case Ease::OutSine:
            return Run(easing::sinusoidalOut, t);
        case Ease::InOutSine:
            return Run(easing::sinusoidalInOut, t);
        case Ease::InExpo:
            return Run(easing::exponentialIn, t);
        case Ease::OutExpo:
            return Run(easing::exponentialOut, t);
        case Ease::InOutExpo:
            return Run(easing::exponentialInOut, t);
        case Ease::InCirc:
            return Run(easing::circularIn, t);
        case Ease::OutCirc:
            return Run(easing::circularOut, t);
        case Ease::InOutCirc:
            return Run(easing::circularInOut, t);
        case Ease::InBack:
            return Run(easing::backIn, t);
        case Ease::OutBack:
            return Run(easing::backOut, t);
        case Ease::InOutBack:
            return Run(easing::backInOut, t);
        case Ease::InElastic:
            return Run(easing::elasticIn, t);
        case Ease::OutElastic:
            return Run(easing::elasticOut, t);
        case Ease::InOutElastic:
            return Run(easing::elasticInOut, t);
        case Ease::InBounce:
            return Run(easing::bounceIn, t);
        case Ease::OutBounce:
            return Run(easing::bounceOut, t);
        case Ease::InOutBounce:
            return Run(easing::bounceInOut, t);
    }
    return t;
}

}  // namespace engine
