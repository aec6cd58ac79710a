#pragma once
// The two side bars that cover the screen's unusable side strips. Their width
// comes from the scene's own layout: the horizontal distance between a
// reference rectangle (where usable content begins; in scenes it sits on the
// safe area) and the left bar, in canvas units. A width below one unit means
// there is nothing to cover, and the mask switches its object off.
#include "app_system/component_singleton.h"
#include "engine/core/handle.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

class UnsafeAreaMask : public app_system::ComponentSingleton<UnsafeAreaMask> {
  public:
    engine::Ref<engine::RectTransform> origineTrans;
    engine::Ref<engine::UIImage> leftMask;
    engine::Ref<engine::UIImage> RightMask;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GameObject> miniCharacter;
    float maskWidth = 0.0f;  // canvas units

    bool IsMasked() const { return gameObject().ActiveSelf(); }
    float MaskWidth() const { return IsMasked() ? maskWidth : 0.0f; }
    // The bar width as a fraction of the screen width.
    float MaskViewPortWidth() const;

    // Measures and sizes the bars (once; later calls do nothing). Runs before
    // the first frame; anchors call it so the order of their first frames
    // does not matter.
    void Measure();

    void Start() override;

  private:
    bool measured_ = false;
};
