#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// A critically damped spring towards `target` (the usual smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0.0f;
    }
    return result;
}
}  // namespace

RectTransform* ScrollRect::View() {
    if (RectTransform* v = viewport.Get()) return v;
    return RectTransform::Find(gameObject());
}

bool ScrollRect::Measure(Bounds2& view, Bounds2& contentBounds) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return false;
    const Rect vr = v->rect();
    view.min = {vr.x, vr.y};
    view.max = {vr.XMax(), vr.YMax()};
    glm::vec3 corners[4];
    c->GetWorldCorners(corners);
    const glm::mat4 toView = v->transform().GetWorldToLocalMatrix();
    contentBounds.min = glm::vec2(std::numeric_limits<float>::max());
    contentBounds.max = glm::vec2(-std::numeric_limits<float>::max());
    for (const glm::vec3& w : corners) {
        const glm::vec2 p(toView * glm::vec4(w, 1.0f));
        contentBounds.min = glm::min(contentBounds.min, p);
        contentBounds.max = glm::max(contentBounds.max, p);
    }
    // A content smaller than the view behaves as if it were the view's size,
    // grown about its pivot.
    const glm::vec2 excess = view.Size() - contentBounds.Size();
    for (int a = 0; a < 2; ++a) {
        if (excess[a] > 0) {
            contentBounds.min[a] -= excess[a] * c->pivot[a];
            contentBounds.max[a] += excess[a] * (1.0f - c->pivot[a]);
        }
    }
    return true;
}

glm::vec2 ScrollRect::CalculateOffset(const Bounds2& view, const Bounds2& cb,
                                      glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        const float min = cb.min[a] + delta[a];
        const float max = cb.max[a] + delta[a];
        const float maxOffset = view.max[a] - max;
        const float minOffset = view.min[a] - min;
        if (minOffset < -0.001f)
            offset[a] = minOffset;
        else if (maxOffset > 0.001f)
            offset[a] = maxOffset;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentPosition(glm::vec2 anchored) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) anchored.x = c->anchoredPosition.x;
    if (!vertical) anchored.y = c->anchoredPosition.y;
    c->anchoredPosition = anchored;
}

float ScrollRect::NormalizedAxis(int a) {
    Bounds2 view, cb;
    if (!Measure(view, cb)) return 0.0f;
    const float hidden = cb.Size()[a] - view.Size()[a];
    if (hidden <= 0.0f) return view.min[a] > cb.min[a] ? 1.0f : 0.0f;
    return (view.min[a] - cb.min[a]) / hidden;
}

void ScrollRect::SetNormalizedAxis(int a, float value) {
    Bounds2 view, cb;
    if (!Measure(view, cb)) return;
    RectTransform* c = content.Get();
    const float hidden = cb.Size()[a] - view.Size()[a];
    const float targetMin = view.min[a] - value * hidden;
    const float delta = targetMin - cb.min[a];
    if (std::abs(delta) > 0.0001f) {
        glm::vec2 p = c->anchoredPosition;
        p[a] += delta;
        c->anchoredPosition = p;
        c->ForceUpdate();
    }
    velocity[a] = 0.0f;
}

glm::vec2 ScrollRect::GetNormalizedPosition() {
    return {NormalizedAxis(0), NormalizedAxis(1)};
}
void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    SetNormalizedAxis(0, value.x);
    SetNormalizedAxis(1, value.y);
}
float ScrollRect::GetVerticalNormalizedPosition() {
    return NormalizedAxis(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedAxis(1, value);
}
float ScrollRect::GetHorizontalNormalizedPosition() {
    return NormalizedAxis(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedAxis(0, value);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity = {0.0f, 0.0f};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* v = View();
    if (!IsActiveAndEnabled() || !v || !content) return;
    if (!v->ScreenPointToLocal(eventData.position, pointerStartLocal_)) return;
    contentStartPosition_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* v = View();
    if (!dragging_ || !IsActiveAndEnabled() || !v || !content) return;
    glm::vec2 local;
    if (!v->ScreenPointToLocal(eventData.position, local)) return;
    glm::vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Bounds2 view, cb;
    if (!Measure(view, cb)) return;
    const glm::vec2 offset = CalculateOffset(view, cb, position - content->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], view.Size()[a]);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {0.0f, 0.0f};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = gameObject().GetWorld().time.unscaledDeltaTime;
    Bounds2 view, cb;
    if (!Measure(view, cb)) return;
    const glm::vec2 offset = CalculateOffset(view, cb, glm::vec2(0.0f));
    if (!dragging_ && dt > 0 && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            if ((a == 0 && !horizontal) || (a == 1 && !vertical)) {
                velocity[a] = 0;
                continue;
            }
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity[a];
                position[a] =
                    SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity[a] = speed;
            } else if (inertia) {
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[a]) < 1.0f) velocity[a] = 0.0f;
                position[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            Bounds2 moved = cb;
            moved.min += position - c->anchoredPosition;
            moved.max += position - c->anchoredPosition;
            position += CalculateOffset(view, moved, glm::vec2(0.0f));
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        const glm::vec2 newVelocity = (c->anchoredPosition - previousPosition_) / dt;
        velocity = glm::mix(velocity, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    previousPosition_ = c->anchoredPosition;

    const glm::vec2 normalized = GetNormalizedPosition();
    if (!hasNormalized_ || normalized != lastNormalized_) {
        const bool first = !hasNormalized_;
        hasNormalized_ = true;
        lastNormalized_ = normalized;
        if (!first) onValueChanged.Invoke(normalized);
    }
}

}  // namespace engine
