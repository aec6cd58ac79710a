#pragma once
// A screen-space canvas: the root of a UI tree drawn over the 3D scene.
//
// The canvas covers the whole screen. With ScaleWithScreenSize (the default)
// one canvas unit is `ScaleFactor()` pixels, chosen from the reference
// resolution and the screen: with MatchWidthOrHeight the width ratio and the
// height ratio are blended geometrically by matchWidthOrHeight (0 = match
// width, 1 = match height); with Expand the smaller ratio is used, so the
// whole reference area always shows (a tall phone matches the width, a wide
// desktop window the height) and the canvas only grows beyond it. Canvases draw in ascending
// sortOrder (higher on top); a nested canvas draws with its parent unless it overrides the sorting.
#include <glm/vec2.hpp>

#include "engine/core/component.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    int sortOrder = 0;
    bool overrideSorting = false;  // nested canvases only
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0..1, MatchWidthOrHeight only
    float scaleFactor = 1.0f;         // ConstantPixelSize only

    // Pixels per canvas unit (a nested canvas uses its root's).
    float ScaleFactor() const;
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // The sort order this canvas draws with.
    int SortingOrder() const;
    RectTransform* rectTransform() const;

    // Lays out every canvas now (layout otherwise runs once per frame before
    // input dispatch and before drawing).
    static void ForceUpdateCanvases();

    // Engine use: places the root canvas over the screen.
    void ApplyRootLayout();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
