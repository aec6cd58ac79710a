#include "engine/render/metaball_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace engine {

void MetaballComposite::Collect(DrawList& list, const CameraView& view) {
    Material* material = GetSharedMaterial().get();
    if (!material) return;
    // The view's corners half way into the depth range: the quad covers the
    // whole picture whatever the camera's projection.
    const glm::mat4 inverse = glm::inverse(view.viewProj);
    auto corner = [&](float x, float y) {
        glm::vec4 p = inverse * glm::vec4(x, y, 0.0f, 1.0f);
        return glm::vec3(p) / p.w;
    };
    const uint32_t first = static_cast<uint32_t>(list.indices.size());
    const uint32_t white = 0xffffffffu;
    list.AddQuad({corner(-1, -1), {0, 0}, white}, {corner(-1, 1), {0, 1}, white},
                 {corner(1, 1), {1, 1}, white}, {corner(1, -1), {1, 0}, white});
    list.AddDynamic(material, first, 0.0f, sortingOrder);
}

void MetaballPass::Awake() {
    camera_ = gameObject().GetComponent<Camera>();
    if (!camera_) return;
    camera_->cullingMask &= ~(1u << passLayer);

    GameObject* liquid = CreateGameObject("LiquidCamera", &transform());
    liquidCamera_ = liquid->AddComponent<Camera>();
    liquidCamera_->clearFlags = CameraClearFlags::SolidColor;
    liquidCamera_->backgroundColor = Color::Clear();
    liquidCamera_->cullingMask = 1u << passLayer;
    liquidCamera_->depth = camera_->depth - 1.0f;

    GameObject* blobObject = CreateGameObject("LiquidBlobs", &transform());
    blobObject->SetLayer(passLayer);
    blobs_ = blobObject->AddComponent<MetaballRenderer>();
    blobs_->layers = layers;
    blobs_->reach = reach;

    if (!compositeMaterial)
        compositeMaterial = std::make_shared<Material>(MetaballCompositeShader(), "LiquidSurface");
    GameObject* surface = CreateGameObject("LiquidSurface", &transform());
    surface->SetLayer(gameObject().GetLayer());
    composite_ = surface->AddComponent<MetaballComposite>();
    composite_->SetSharedMaterial(compositeMaterial);
    FitTarget();
}

void MetaballPass::LateUpdate() {
    if (!camera_ || !liquidCamera_) return;
    // The liquid camera sees exactly what this camera sees.
    liquidCamera_->fieldOfView = camera_->fieldOfView;
    liquidCamera_->nearClipPlane = camera_->nearClipPlane;
    liquidCamera_->farClipPlane = camera_->farClipPlane;
    liquidCamera_->orthographic = camera_->orthographic;
    liquidCamera_->orthographicSize = camera_->orthographicSize;
    blobs_->layers = layers;
    blobs_->reach = reach;
    FitTarget();
}

void MetaballPass::FitTarget() {
    const int w =
        std::max(1, static_cast<int>(std::lround(camera_->PixelWidth() * resolutionScale)));
    const int h =
        std::max(1, static_cast<int>(std::lround(camera_->PixelHeight() * resolutionScale)));
    if (target_ && target_->Width() == w && target_->Height() == h) return;
    target_ = std::make_shared<RenderTexture>(w, h, 0);
    target_->name = "LiquidField";
    liquidCamera_->targetTexture = target_;
    compositeMaterial->SetMainTexture(target_);
    compositeMaterial->SetVector("_MainTex_TexelSize", {1.0f / w, 1.0f / h, w, h});
}

}  // namespace engine
