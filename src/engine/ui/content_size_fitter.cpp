/*
 * Solves size = parent size × anchor span + sizeDelta for sizeDelta, and leaves an axis alone when
 * the graphic reports a negative preferred size.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ContentSizeFitter::Awake() {
    RectTransform::Of(&gameObject());
}

void ContentSizeFitter::Fit(RectTransform& self, float parentWidth, float parentHeight) {
    Graphic* g = self.GetGraphic();
    if (!g) return;
    if (horizontalFit == FitMode::PreferredSize) {
        const float w = g->PreferredWidth();
        if (w >= 0) self.sizeDelta.x = w - parentWidth * (self.anchorMax.x - self.anchorMin.x);
    }
    if (verticalFit == FitMode::PreferredSize) {
        // Uses the sizeDelta.x just fitted, so height is measured at the final width: parent 200,
        // span 1, sizeDelta.x -20 gives 180.
        const float width = parentWidth * (self.anchorMax.x - self.anchorMin.x) + self.sizeDelta.x;
        const float h = g->PreferredHeight(width);
        if (h >= 0) self.sizeDelta.y = h - parentHeight * (self.anchorMax.y - self.anchorMin.y);
    }
}

}  // namespace engine
