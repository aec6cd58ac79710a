#include "engine/ui/rect_transform.h"

#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat4x4.hpp>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/safe_area_fitter.h"

namespace engine {

void RectTransform::SetOffsetMin(glm::vec2 value) {
    glm::vec2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    glm::vec2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    SetOffsets({left, bottom}, {-right, -top});
}

void RectTransform::Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    RectTransform* parent = ParentRect();
    float parentSize = 0.0f;
    if (parent) {
        Rect pr = parent->rect();
        parentSize = a == 0 ? pr.width : pr.height;
    }
    sizeDelta[a] = size - parentSize * (anchorMax[a] - anchorMin[a]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    anchorMin[a] = anchorMax[a] = end ? 1.0f : 0.0f;
    sizeDelta[a] = size;
    anchoredPosition[a] = end ? -inset - size * (1.0f - pivot[a]) : inset + size * pivot[a];
}

// ---------------------------------------------------------------- layout

void RectTransform::ApplyLayout(const Rect& parentRect) {
    glm::vec3& local = transform().localPosition;
    // Someone moved the transform since the last layout: keep that move.
    if (local.x != written_.x || local.y != written_.y)
        anchoredPosition += glm::vec2(local.x - written_.x, local.y - written_.y);
    const glm::vec2 parentMin(parentRect.x, parentRect.y);
    const glm::vec2 parentSize(parentRect.width, parentRect.height);
    const glm::vec2 aMin = parentMin + parentSize * anchorMin;
    const glm::vec2 aMax = parentMin + parentSize * anchorMax;
    const glm::vec2 size = aMax - aMin + sizeDelta;
    const glm::vec2 position = aMin + (aMax - aMin) * pivot + anchoredPosition;
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    local.x = position.x;
    local.y = position.y;
    written_ = position;
}

void RectTransform::UpdateChain() {
    if (Canvas* own = GetOwnCanvas(); own && own->IsRootCanvas()) {
        own->ApplyRootLayout();
        return;
    }
    RectTransform* parent = ParentRect();
    Rect parentRect{};
    if (parent) {
        parent->UpdateChain();
        if (LayoutGroup* group = parent->GetLayoutGroup(); group && group->IsActiveAndEnabled())
            group->Arrange(*parent);
        parentRect = parent->rect_;
    }
    if (SafeAreaFitter* s = GetSafeAreaFitter(); s && s->IsActiveAndEnabled()) s->Fit(*this);
    if (ContentSizeFitter* f = GetContentSizeFitter(); f && f->IsActiveAndEnabled())
        f->Fit(*this, parentRect.width, parentRect.height);
    ApplyLayout(parentRect);
}

void RectTransform::ForceUpdate() {
    UpdateChain();
}

Rect RectTransform::rect() {
    UpdateChain();
    return rect_;
}

void RectTransform::GetLocalCorners(glm::vec3 corners[4]) {
    UpdateChain();
    const Rect& r = rect_;
    corners[0] = {r.x, r.y, 0};
    corners[1] = {r.x, r.YMax(), 0};
    corners[2] = {r.XMax(), r.YMax(), 0};
    corners[3] = {r.XMax(), r.y, 0};
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) {
    GetLocalCorners(corners);
    const glm::mat4 m = transform().GetLocalToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(m * glm::vec4(corners[i], 1.0f));
}

Rect RectTransform::GetScreenRect() {
    glm::vec3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) {
    UpdateChain();
    const glm::mat4 m = transform().GetLocalToWorldMatrix();
    // The UI lies in the z = 0 plane of its canvas; only x and y map.
    const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec2 d(screenPoint.x - m[3][0], screenPoint.y - m[3][1]);
    local.x = (d.x * m[1][1] - d.y * m[1][0]) / det;
    local.y = (d.y * m[0][0] - d.x * m[0][1]) / det;
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) {
    glm::vec2 local;
    if (!ScreenPointToLocal(screenPoint, local)) return false;
    return rect_.Contains(local);
}

// ---------------------------------------------------------------- relations

RectTransform* RectTransform::Find(const GameObject& object) {
    for (const auto& c : object.Components())
        if (typeid(*c) == typeid(RectTransform) && !c->IsDestroying())
            return static_cast<RectTransform*>(c.get());
    return nullptr;
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = gameObject().GetParent();
    return parent ? Find(*parent) : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

Canvas* RectTransform::GetRootCanvas() const {
    Canvas* found = nullptr;
    for (GameObject* o = &gameObject(); o; o = o->GetParent())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = Find(*object)) return rt;
    return object->AddComponent<RectTransform>();
}

GameObject* CreateUIObject(std::string name, Transform* parent) {
    GameObject* o = World::Current().CreateGameObject(std::move(name), parent);
    o->AddComponent<RectTransform>();
    return o;
}

// ---------------------------------------------------------------- component cache

void RectTransform::RefreshCache() {
    const auto& components = gameObject().Components();
    const uint64_t last = components.empty() ? 0 : components.back()->GetInstanceId();
    if (components.size() == cacheCount_ && last == cacheLast_) return;
    cacheCount_ = components.size();
    cacheLast_ = last;
    graphic_.Reset();
    group_.Reset();
    mask_.Reset();
    layoutGroup_.Reset();
    fitter_.Reset();
    safeArea_.Reset();
    canvas_.Reset();
    for (const auto& c : components) {
        Component* p = c.get();
        if (p->IsDestroying() || p == this) continue;
        if (!graphic_)
            if (auto* g = dynamic_cast<Graphic*>(p)) {
                graphic_ = g;
                continue;
            }
        if (!group_)
            if (auto* g = dynamic_cast<CanvasGroup*>(p)) {
                group_ = g;
                continue;
            }
        if (!canvas_)
            if (auto* g = dynamic_cast<Canvas*>(p)) {
                canvas_ = g;
                continue;
            }
        if (!mask_)
            if (auto* g = dynamic_cast<RectMask*>(p)) {
                mask_ = g;
                continue;
            }
        if (!layoutGroup_)
            if (auto* g = dynamic_cast<LayoutGroup*>(p)) {
                layoutGroup_ = g;
                continue;
            }
        if (!fitter_)
            if (auto* g = dynamic_cast<ContentSizeFitter*>(p)) {
                fitter_ = g;
                continue;
            }
        if (!safeArea_)
            if (auto* g = dynamic_cast<SafeAreaFitter*>(p)) safeArea_ = g;
    }
}

namespace {
template <class T>
T* Live(const Ref<T>& ref) {
    T* p = ref.Get();
    return p && !p->IsDestroying() ? p : nullptr;
}
}  // namespace

Graphic* RectTransform::GetGraphic() {
    RefreshCache();
    return Live(graphic_);
}
CanvasGroup* RectTransform::GetCanvasGroup() {
    RefreshCache();
    return Live(group_);
}
RectMask* RectTransform::GetRectMask() {
    RefreshCache();
    return Live(mask_);
}
LayoutGroup* RectTransform::GetLayoutGroup() {
    RefreshCache();
    return Live(layoutGroup_);
}
ContentSizeFitter* RectTransform::GetContentSizeFitter() {
    RefreshCache();
    return Live(fitter_);
}
SafeAreaFitter* RectTransform::GetSafeAreaFitter() {
    RefreshCache();
    return Live(safeArea_);
}
Canvas* RectTransform::GetOwnCanvas() {
    RefreshCache();
    return Live(canvas_);
}

}  // namespace engine
