// Drawing a particle system: one camera-facing (or stretched, or flat) quad
// per live particle, sorted as asked, into the frame's draw list.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>
#include <numeric>

#include "engine/core/game_object.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
constexpr float PI = std::numbers::pi_v<float>;

// Orders the particles for drawing: by depth, back to front, or by age.
template <typename WorldPos>
void SortParticles(const std::vector<Particle>& particles, ParticleSortMode sortMode,
                   const CameraView& view, const WorldPos& worldPos, std::vector<uint32_t>& order,
                   std::vector<float>& keys) {
    const size_t n = particles.size();
    keys.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = particles[i];
        switch (sortMode) {
            case ParticleSortMode::ByDistance:
                keys[i] = -view.DepthOf(worldPos(p));
                break;
            case ParticleSortMode::OldestInFront:
                keys[i] = -p.age;
                break;
            default:
                keys[i] = p.age;
                break;
        }
    }
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
}

// The unturned right and up of a particle's quad for the render mode.
void BillboardAxes(ParticleRenderMode renderMode, const CameraView& view, glm::vec3& right,
                   glm::vec3& up) {
    switch (renderMode) {
        case ParticleRenderMode::HorizontalBillboard:
            right = {1, 0, 0};
            up = {0, 0, 1};
            break;
        case ParticleRenderMode::VerticalBillboard: {
            glm::vec3 f = view.forward;
            f.y = 0;
            if (glm::length(f) < 1e-5f) f = {0, 0, 1};
            f = glm::normalize(f);
            right = {f.z, 0, -f.x};
            up = {0, 1, 0};
            break;
        }
        default:
            right = view.right;
            up = view.up;
            break;
    }
}
}  // namespace

ParticleSystemRenderer::ParticleSystemRenderer() {
    auto m = std::make_shared<Material>("Particles/Alpha", "Particle");
    m->SetMainTexture(Texture2D::SoftCircle());
    sharedMaterials.push_back(std::move(m));
}

Bounds ParticleSystemRenderer::GetBounds() const {
    auto* ps = gameObject().GetComponent<ParticleSystem>();
    return ps ? ps->ParticleBounds() : Bounds{};
}

void ParticleSystemRenderer::Collect(DrawList& list, const CameraView& view) {
    auto* ps = gameObject().GetComponent<ParticleSystem>();
    Material* material = GetSharedMaterial().get();
    if (!ps || !material || ps->ParticleCount() == 0 || !ps->IsActiveAndEnabled()) return;
    const auto& particles = ps->Particles();
    const bool local = ps->simulationSpace == ParticleSimulationSpace::Local;
    const glm::mat4 m = local ? transform().GetLocalToWorldMatrix() : glm::mat4(1.0f);
    const size_t n = particles.size();

    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0u);
    auto worldPos = [&](const Particle& p) {
        return local ? glm::vec3(m * glm::vec4(p.position, 1.0f)) : p.position;
    };
    if (sortMode != ParticleSortMode::None)
        SortParticles(particles, sortMode, view, worldPos, order_, keys_);

    const int tx = std::max(1, ps->tilesX), ty = std::max(1, ps->tilesY);
    const uint32_t first = static_cast<uint32_t>(list.indices.size());
    list.vertices.reserve(list.vertices.size() + n * 4);
    list.indices.reserve(list.indices.size() + n * 6);
    glm::vec3 sum(0.0f);
    uint32_t drawn = 0;
    for (uint32_t idx : order_) {
        const Particle& p = particles[idx];
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float size = p.startSize * ps->sizeOverLifetime.Evaluate(t);
        if (size <= 0) continue;
        Color c = p.startColor * ps->colorOverLifetime.Evaluate(t);
        if (c.a <= 0.002f) continue;
        glm::vec3 center = worldPos(p);
        if (ps->wobble > 0) {
            float phase = p.seed * 2 * PI + p.age * ps->wobbleFrequency * 2 * PI;
            center += view.right * (std::sin(phase) * ps->wobble);
        }
        sum += center;
        float half = size * 0.5f;
        float angle = glm::radians(p.rotation);
        float cs = std::cos(angle), sn = std::sin(angle);
        glm::vec3 right, up;
        BillboardAxes(renderMode, view, right, up);
        glm::vec3 r = (right * cs + up * sn) * half;
        glm::vec3 u = (up * cs - right * sn) * half;
        if (renderMode == ParticleRenderMode::StretchedBillboard) {
            glm::vec3 vel = local ? glm::vec3(m * glm::vec4(p.velocity, 0.0f)) : p.velocity;
            float speed = glm::length(vel);
            if (speed > 1e-5f) {
                glm::vec3 d = vel / speed;
                glm::vec3 toCam =
                    view.orthographic ? -view.forward : glm::normalize(view.position - center);
                glm::vec3 side = glm::cross(d, toCam);
                if (glm::length(side) > 1e-5f) {
                    side = glm::normalize(side);
                    float len = size * lengthScale + speed * velocityScale;
                    r = side * half;
                    u = d * (len * 0.5f);
                }
            }
        }
        if (flutterFrequency > 0) {
            float phase = p.seed * 2 * PI + p.age * flutterFrequency * 2 * PI;
            r *= 0.15f + 0.85f * std::fabs(std::cos(phase));
        }
        int fx = p.frame % tx, fy = ty - 1 - p.frame / tx;  // frame 0 is the top-left tile
        float u0 = static_cast<float>(fx) / tx, u1 = static_cast<float>(fx + 1) / tx;
        float v0 = static_cast<float>(fy) / ty, v1 = static_cast<float>(fy + 1) / ty;
        uint32_t packed = c.ToPackedRgba();
        ++drawn;
        list.AddQuad({center - r - u, {u0, v0}, packed}, {center - r + u, {u0, v1}, packed},
                     {center + r + u, {u1, v1}, packed}, {center + r - u, {u1, v0}, packed});
    }
    if (drawn == 0) return;
    float depth = view.DepthOf(sum / static_cast<float>(drawn));
    list.AddDynamic(material, first, depth, sortingOrder);
    list.items.back().particles = drawn;
}

}  // namespace engine
