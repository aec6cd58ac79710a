/*
 * Converts points between world, viewport (0..1) and screen pixels, and keeps the world's Renderer
 * informed of which cameras are enabled. PixelRect is the base: aspect, projection and screen
 * conversions derive from it on each call, so nothing is cached or needs refreshing. Screen
 * conversions go through viewport space, and rays are built from two unprojected points.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace engine {

// Yields null when there is no current world, no Renderer in it, or no enabled camera with the
// tag, so callers must check.
Camera* Camera::Main() {
    World* w = World::TryCurrent();
    if (!w) return nullptr;
    Renderer* r = w->FindSystem<Renderer>();
    if (!r) return nullptr;
    for (Camera* c : r->Cameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    World* w = World::TryCurrent();
    if (!w) return {};
    Renderer* r = w->FindSystem<Renderer>();
    return r ? r->Cameras() : std::vector<Camera*>{};
}

void Camera::OnEnable() {
    // This registration is what Main and AllCameras read, so it must stay paired with the removal
    // in OnDisable.
    gameObject().GetWorld().GetSystem<Renderer>().AddCamera(this);
}
void Camera::OnDisable() {
    gameObject().GetWorld().GetSystem<Renderer>().RemoveCamera(this);
}

int Camera::PixelWidth() const {
    // Rounds, because a float product just under a whole number would lose a pixel if truncated.
    return static_cast<int>(std::lround(PixelRect().width));
}
int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().height));
}

Rect Camera::PixelRect() const {
    float w, h;
    if (targetTexture) {
        w = static_cast<float>(targetTexture->Width());
        h = static_cast<float>(targetTexture->Height());
    } else {
        const ScreenState& s = gameObject().GetWorld().screen;
        w = static_cast<float>(s.width);
        h = static_cast<float>(s.height);
    }
    Rect r{std::clamp(rect.x, 0.0f, 1.0f), std::clamp(rect.y, 0.0f, 1.0f), 0, 0};
    // Clamps the far edge, not the width, so a rect hanging off the left is cropped: x -0.25 with
    // width 1 gives x 0 and width 0.75, or 600 of 800 pixels.
    r.width = std::clamp(rect.x + rect.width, 0.0f, 1.0f) - r.x;
    r.height = std::clamp(rect.y + rect.height, 0.0f, 1.0f) - r.y;
    return {r.x * w, r.y * h, r.width * w, r.height * h};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    // An empty rect falls back to 1 to avoid dividing by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    // Scale on the camera's object does not stretch the view.
    const Transform& t = transform();
    glm::mat4 world =
        glm::translate(glm::mat4(1.0f), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 cam = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * cam;
    // Perspective clip.w is the forward distance; the next line keeps a point in the camera's own
    // plane from dividing by zero.
    float w = orthographic ? 1.0f : clip.w;
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, cam.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
    float ndcX = vp.x * 2.0f - 1.0f, ndcY = vp.y * 2.0f - 1.0f;
    float aspect = Aspect();
    glm::vec3 cam;
    if (orthographic) {
        cam = {ndcX * orthographicSize * aspect, ndcY * orthographicSize, vp.z};
    } else {
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        // Undoes the projection by hand: at 90 degrees t is 1, so viewport x 1 at distance 10 and
        // aspect 2 lands 20 units to the right.
        cam = {ndcX * vp.z * t * aspect, ndcY * vp.z * t, vp.z};
    }
    const Transform& tr = transform();
    return tr.GetPosition() + tr.GetRotation() * cam;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    Rect r = PixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& vp) const {
    // Unprojecting both planes serves both projections: orthographic rays come out parallel,
    // perspective ones fan out from the camera.
    glm::vec3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    glm::vec3 farPoint = ViewportToWorldPoint({vp.x, vp.y, farClipPlane});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec3 vp = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
    return ViewportPointToRay({vp.x, vp.y});
}

}  // namespace engine
