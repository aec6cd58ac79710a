#pragma once
// A full-screen colour layer that fades the screen out to black (or white)
// and back in. Callers use the static operations and never hold the overlay:
//
//   Fade::FadeOut([] { /* covered: swap what is behind */ });
//   Fade::FadeIn();   // uncovers, then removes the layer
//
// A duration below 0 means fadeDuration. Asking again for the fade already
// started on the layer (same direction, same colour) does not restart it: the
// new callback runs at once (and a repeated fade-in removes the layer at once).
#include <functional>

#include "engine/core/handle.h"
#include "engine/ui/ui_image.h"
#include "ui/overlay_object.h"

namespace engine {
class Canvas;
}

class Fade : public OverlayObject {
  public:
    using Listener = std::function<void()>;

    engine::Ref<engine::UIImage> fadeImage;
    float fadeDuration = 0.5f;
    int fadeCount = 0;  // fades started on this layer
    bool isWhite = false;
    bool isIn = false;

    static bool Exist();
    static Fade* FadeIn(Listener onCompleteListener = {}, bool isWhite = false,
                        float duration = -1.0f, engine::Canvas* canvas = nullptr);
    static Fade* FadeOut(Listener onCompleteListener = {}, bool isWhite = false,
                         float duration = -1.0f, engine::Canvas* canvas = nullptr);
    static Fade* WhiteIn(Listener onCompleteListener = {}, float duration = -1.0f,
                         engine::Canvas* canvas = nullptr) {
        return FadeIn(std::move(onCompleteListener), true, duration, canvas);
    }
    static Fade* WhiteOut(Listener onCompleteListener = {}, float duration = -1.0f,
                          engine::Canvas* canvas = nullptr) {
        return FadeOut(std::move(onCompleteListener), true, duration, canvas);
    }
    // Stops the running fade without finishing it and removes the layer.
    static void Dismiss();

  private:
    static Fade* get(engine::Canvas* canvas);
    Fade* fade(Listener onCompleteListener, bool fadeIn, bool white, float duration);
    static void endFade(const Listener& onCompleteListener, bool fadeIn);
};
