#include "ui/fade.h"

#include "engine/tween/tween.h"
#include "ui/overlay_group.h"

bool Fade::Exist() {
    OverlayGroup* group = OverlayGroup::Instance();
    return group && group->Get<Fade>();
}

Fade* Fade::get(engine::Canvas* canvas) {
    OverlayGroup* group = OverlayGroup::Instance();
    if (!group) return nullptr;
    if (Fade* live = group->Get<Fade>()) return live;
    return group->Show<Fade>(canvas);
}

Fade* Fade::FadeIn(Listener onCompleteListener, bool isWhite, float duration,
                   engine::Canvas* canvas) {
    Fade* f = get(canvas);
    return f ? f->fade(std::move(onCompleteListener), true, isWhite, duration) : nullptr;
}

Fade* Fade::FadeOut(Listener onCompleteListener, bool isWhite, float duration,
                    engine::Canvas* canvas) {
    Fade* f = get(canvas);
    return f ? f->fade(std::move(onCompleteListener), false, isWhite, duration) : nullptr;
}

void Fade::Dismiss() {
    OverlayGroup* group = OverlayGroup::Instance();
    Fade* f = group ? group->Get<Fade>() : nullptr;
    if (!f) return;
    if (engine::UIImage* image = f->fadeImage.Get()) engine::Tween::Kill(image);
    group->Dismiss<Fade>(0.0f);
}

Fade* Fade::fade(Listener onCompleteListener, bool fadeIn, bool white, float duration) {
    if (fadeCount > 0 && fadeIn == isIn && white == isWhite) {
        endFade(onCompleteListener, fadeIn);
        return this;
    }
    engine::UIImage* image = fadeImage.Get();
    const float shade = white ? 1.0f : 0.0f;
    const float endAlpha = fadeIn ? 0.0f : 1.0f;
    if (image) image->color = {shade, shade, shade, fadeIn ? 1.0f : 0.0f};
    ++fadeCount;
    isWhite = white;
    isIn = fadeIn;
    if (duration < 0.0f) duration = fadeDuration;
    if (duration == 0.0f || !image) {
        if (image) image->SetAlpha(endAlpha);
        endFade(onCompleteListener, fadeIn);
        return this;
    }
    engine::Tween::Kill(image);
    engine::Tween::Fade(image, endAlpha, duration,
                        [onCompleteListener, fadeIn] { endFade(onCompleteListener, fadeIn); });
    return this;
}

void Fade::endFade(const Listener& onCompleteListener, bool fadeIn) {
    if (onCompleteListener) onCompleteListener();
    if (!fadeIn) return;
    if (OverlayGroup* group = OverlayGroup::Instance()) group->Dismiss<Fade>(0.0f);
}
