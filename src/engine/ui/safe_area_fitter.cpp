#include "engine/ui/safe_area_fitter.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void SafeAreaFitter::Awake() {
    RectTransform::Of(&gameObject());
}

void SafeAreaFitter::Fit(RectTransform& self) {
    const ScreenState& screen = gameObject().GetWorld().screen;
    if (screen.width <= 0 || screen.height <= 0) return;
    ScreenRect safe = screen.safeArea;
    if (safe.width <= 0 || safe.height <= 0)
        safe = {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    self.anchorMin = {safe.x / w, safe.y / h};
    self.anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
    self.sizeDelta = {0.0f, 0.0f};
    self.anchoredPosition = {0.0f, 0.0f};
}

}  // namespace engine
