#include "minigame/play_area_framing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace {

// The screen box around the projected points, or an empty box when one lies
// behind the camera.
bool ProjectedBox(const engine::Camera& camera, const std::vector<glm::vec3>& points,
                  engine::Rect& box) {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const glm::vec3& p : points) {
        const glm::vec3 s = camera.WorldToScreenPoint(p);
        if (s.z <= camera.nearClipPlane) return false;
        lo = glm::min(lo, glm::vec2(s));
        hi = glm::max(hi, glm::vec2(s));
    }
    box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

}  // namespace

void PlayAreaFraming::Start() {
    Fit();
}

void PlayAreaFraming::Update() {
    const engine::ScreenRect safe = engine::Screen::SafeArea();
    if (engine::Screen::Width() != fittedWidth || engine::Screen::Height() != fittedHeight ||
        !(safe == fittedSafe))
        Fit();
}

std::vector<glm::vec3> PlayAreaFraming::Corners() const {
    const glm::vec2 half = areaSize * 0.5f + glm::vec2(toolReach);
    std::vector<glm::vec3> corners;
    for (float x : {-half.x, half.x})
        for (float z : {-half.y, half.y}) corners.push_back(areaCenter + glm::vec3(x, 0.0f, z));
    return corners;
}

engine::Rect PlayAreaFraming::ComputeRoom() const {
    const engine::ScreenRect safe = engine::Screen::SafeArea();
    float left = safe.x + gap, right = safe.x + safe.width - gap;
    float bottom = safe.y + gap, top = safe.y + safe.height - gap;
    for (engine::RectTransform* r : above)
        if (r) top = std::min(top, r->GetScreenRect().y - gap);
    for (engine::RectTransform* r : below)
        if (r) bottom = std::max(bottom, r->GetScreenRect().YMax() + gap);
    return {left, bottom, std::max(right - left, 1.0f), std::max(top - bottom, 1.0f)};
}

void PlayAreaFraming::Fit() {
    fittedWidth = engine::Screen::Width();
    fittedHeight = engine::Screen::Height();
    fittedSafe = engine::Screen::SafeArea();
    if (!camera) return;
    engine::Transform& eye = camera->transform();
    if (!haveBase) {
        basePosition =
            viewDistance > 0.0f ? areaCenter - eye.Forward() * viewDistance : eye.GetPosition();
        haveBase = true;
    }
    room = ComputeRoom();
    const std::vector<glm::vec3> corners = Corners();
    const glm::vec2 roomMid = room.Center();
    // For a field of view: slide the camera so the area's box sits in the
    // middle of the room (each axis moves its own way, so a few rounds of
    // halving settle it); true when the box then fits.
    auto place = [&](float fov) {
        camera->fieldOfView = fov;
        glm::vec2 shift{0.0f};
        for (int axis = 0; axis < 2; ++axis) {
            float lo = -8.0f, hi = 8.0f;
            for (int i = 0; i < 30; ++i) {
                const float mid = (lo + hi) * 0.5f;
                shift[axis] = mid;
                eye.SetPosition(basePosition + glm::vec3(shift.x, 0.0f, shift.y));
                engine::Rect box;
                // Sliding toward +x or +z moves the area left or down the screen.
                const bool ahead =
                    !ProjectedBox(*camera, corners, box) || box.Center()[axis] < roomMid[axis];
                (ahead ? hi : lo) = mid;
            }
            shift[axis] = (lo + hi) * 0.5f;
        }
        eye.SetPosition(basePosition + glm::vec3(shift.x, 0.0f, shift.y));
        engine::Rect box;
        return ProjectedBox(*camera, corners, box) && box.x >= room.x - 0.5f &&
               box.XMax() <= room.XMax() + 0.5f && box.y >= room.y - 0.5f &&
               box.YMax() <= room.YMax() + 0.5f;
    };
    // The narrowest view that fits (a wider one shrinks the area on screen).
    float lo = minFieldOfView, hi = maxFieldOfView;
    if (place(lo)) {
        hi = lo;
    } else {
        for (int i = 0; i < 30; ++i) {
            const float mid = (lo + hi) * 0.5f;
            (place(mid) ? hi : lo) = mid;
        }
    }
    place(hi);
}
