#include "engine/render/metaball_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace engine {

namespace {
// Screen pixels the composite reads the field's slope over (1.5 texels of a
// field at 35 % of the screen, which the surface's light was tuned on).
constexpr float SLOPE_SPAN_PIXELS = 1.5f / 0.35f;
}  // namespace

void MetaballComposite::Collect(DrawList& list, const CameraView& view) {
    Material* material = GetSharedMaterial().get();
    if (!material || !blobs) return;
    // The screen box around every blob's reach: the composite's pixels are
    // the pass's main cost on a phone, so it covers only where liquid can be.
    // The liquid camera draws before this one and leaves the world box of
    // the blobs it splatted.
    if (blobs->LastBlobCount() == 0) return;
    const glm::vec3 lo = blobs->LastLow(), hi = blobs->LastHigh();
    if (lo.x > hi.x) return;
    glm::vec2 ndcLo(1.0f), ndcHi(-1.0f);
    bool behind = false;
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 p{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
        const glm::vec4 clip = view.viewProj * glm::vec4(p, 1.0f);
        if (clip.w <= 1e-4f) {
            behind = true;
            break;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        ndcLo = glm::min(ndcLo, ndc);
        ndcHi = glm::max(ndcHi, ndc);
    }
    if (behind) {
        ndcLo = glm::vec2(-1.0f);
        ndcHi = glm::vec2(1.0f);
    }
    ndcLo = glm::max(ndcLo, glm::vec2(-1.0f));
    ndcHi = glm::min(ndcHi, glm::vec2(1.0f));
    if (ndcLo.x >= ndcHi.x || ndcLo.y >= ndcHi.y) return;
    // The box's corners half way into the depth range, whatever the projection.
    const glm::mat4 inverse = glm::inverse(view.viewProj);
    auto corner = [&](float x, float y) {
        glm::vec4 p = inverse * glm::vec4(x, y, 0.0f, 1.0f);
        return glm::vec3(p) / p.w;
    };
    const uint32_t first = static_cast<uint32_t>(list.indices.size());
    const uint32_t white = 0xffffffffu;
    list.AddQuad(
        {corner(ndcLo.x, ndcLo.y), {0, 0}, white}, {corner(ndcLo.x, ndcHi.y), {0, 1}, white},
        {corner(ndcHi.x, ndcHi.y), {1, 1}, white}, {corner(ndcHi.x, ndcLo.y), {1, 0}, white});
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
    composite_->blobs = blobs_;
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
    // The slope is read over the same span of screen pixels at any field
    // size, so the surface's light does not change with the resolution.
    const float span = SLOPE_SPAN_PIXELS;
    compositeMaterial->SetVector("_SlopeStep", {span / std::max(1, camera_->PixelWidth()),
                                                span / std::max(1, camera_->PixelHeight()), 0, 0});
}

}  // namespace engine
