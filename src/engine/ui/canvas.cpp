/*
 * Sizes and places screen canvases and keeps them registered with the world's CanvasSystem while
 * they are enabled. Scale comes from the outermost canvas above, so a nested canvas shares its
 * root's units. The system calls ApplyRootLayout on each root before visiting its tree, which
 * makes the root rectangle the base for the layout below it.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float Canvas::ScaleFactor() const {
    const Canvas* root = this;
    for (GameObject* o = gameObject().GetParent(); o; o = o->GetParent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    if (root->scaleMode == ScaleMode::ConstantPixelSize)
        return root->scaleFactor > 0 ? root->scaleFactor : 1.0f;
    const ScreenState& screen = gameObject().GetWorld().screen;
    // A screen or reference without area would lead to a division by zero or the logarithm of
    // zero, so such a canvas is left unscaled.
    if (screen.width <= 0 || screen.height <= 0 || root->referenceResolution.x <= 0 ||
        root->referenceResolution.y <= 0)
        return 1.0f;
    const float widthRatio = screen.width / root->referenceResolution.x;
    const float heightRatio = screen.height / root->referenceResolution.y;
    if (root->screenMatchMode == ScreenMatchMode::Expand) return std::min(widthRatio, heightRatio);
    // Blend the two ratios in log space, so that halfway between a screen
    // twice as wide and one twice as tall is no scaling at all.
    const float logWidth = std::log2(widthRatio);
    const float logHeight = std::log2(heightRatio);
    const float m = std::clamp(root->matchWidthOrHeight, 0.0f, 1.0f);
    // For a 2160x1920 screen and a 1080x1920 reference the ratios are 2 and 1: m of 0 gives 2, m
    // of 1 gives 1, and 0.5 gives about 1.41. Expand would take 1.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

bool Canvas::IsRootCanvas() const {
    for (GameObject* o = gameObject().GetParent(); o; o = o->GetParent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (GameObject* o = gameObject().GetParent(); o; o = o->GetParent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

// Without an override the nearest canvas above decides, by the same rule in turn, so a nested
// canvas's own sortOrder is ignored.
int Canvas::SortingOrder() const {
    if (overrideSorting) return sortOrder;
    for (GameObject* o = gameObject().GetParent(); o; o = o->GetParent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c->SortingOrder();
    return sortOrder;
}

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Of(&gameObject());
}

void Canvas::ForceUpdateCanvases() {
    if (World* world = World::TryCurrent()) CanvasSystem::Of(*world).UpdateLayout();
}

// Meant for root canvases: it overwrites the transform and the rectangle on every layout, so
// values set by hand do not last.
void Canvas::ApplyRootLayout() {
    RectTransform* rt = rectTransform();
    const ScreenState& screen = gameObject().GetWorld().screen;
    const float s = ScaleFactor();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    Transform& t = transform();
    const glm::vec3 centre(w * 0.5f, h * 0.5f, 0.0f);
    if (Transform* parent = t.GetParent()) {
        // A canvas under a plain object still covers the screen.
        t.localPosition = parent->InverseTransformPoint(centre);
        const glm::vec3 ps = parent->GetLossyScale();
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        // Dividing by the parent's scale leaves a world scale of s, s, 1. A parent axis scaled to
        // almost zero cannot be undone, so the value is used as it is.
        t.localScale = {safeDiv(s, ps.x), safeDiv(s, ps.y), safeDiv(1.0f, ps.z)};
        // Cancels the parent's rotation, which keeps the canvas square to the screen.
        t.localRotation = glm::inverse(parent->GetRotation());
    } else {
        t.localPosition = centre;
        t.localScale = {s, s, 1.0f};
        t.localRotation = glm::quat(1, 0, 0, 0);
    }
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0.0f, 0.0f};
    // Sizes are in canvas units: a 2160x3840 screen at scale 2 gives 1080x1920, with the rectangle
    // starting at -540, -960 around the central pivot.
    rt->sizeDelta = {w / s, h / s};
    rt->rect_ = {-w / (2 * s), -h / (2 * s), w / s, h / s};
    rt->written_ = {t.localPosition.x, t.localPosition.y};
}

void Canvas::Awake() {
    RectTransform::Of(&gameObject());
    World& world = gameObject().GetWorld();
    // The results are dropped; these calls make sure the systems exist before the canvas needs
    // them.
    CanvasSystem::Of(world);
    world.GetSystem<EventSystem>();
    world.GetSystem<UIRenderSystem>();
    // The UI draws through the renderer's overlay, also in scenes without a camera.
    world.GetSystem<Renderer>();
}

void Canvas::OnEnable() {
    CanvasSystem::Of(gameObject().GetWorld()).Register(this);
}

void Canvas::OnDisable() {
    CanvasSystem::Of(gameObject().GetWorld()).Unregister(this);
}

}  // namespace engine
