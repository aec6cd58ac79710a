#pragma once
// A camera looks along its transform's +Z with +Y up (left-handed world).
// Screen coordinates are pixels with the origin at the bottom-left corner, as
// pointer input reports them; a screen point's z is the distance in front of
// the camera along its forward axis. The conversions need no graphics device.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/render/ray.h"
#include "engine/render/rect.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0;                               // cameras draw in ascending depth
    uint32_t cullingMask = ~0u;                    // bit i: draw objects on layer i
    Rect rect{0, 0, 1, 1};                         // normalised viewport
    std::shared_ptr<RenderTexture> targetTexture;  // null draws to the screen

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* Main();
    // Enabled cameras of the current world, in the order they were enabled.
    static std::vector<Camera*> AllCameras();

    int PixelWidth() const;
    int PixelHeight() const;
    Rect PixelRect() const;
    float Aspect() const;

    glm::mat4 WorldToCameraMatrix() const;  // camera space: +Z forward
    glm::mat4 ProjectionMatrix() const;     // GL clip space from camera space
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
