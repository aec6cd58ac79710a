// One camera's pass: clear, collect what it sees, sort and batch, upload,
// then draw batch by batch.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numeric>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/draw_state_key.h"
#include "engine/render/gl_device.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_component.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_gpu.h"
#include "engine/render/texture.h"

namespace engine {

using renderer_internal::InstanceData;
using renderer_internal::SendInstances;
using renderer_internal::SetConstantAttributes;

namespace {

// Clears the camera's part of the target, as its clear flags ask.
void ClearViewport(GlDevice& d, const Camera& cam, int vx, int vy, int vw, int vh) {
    d.SetScissor(true, vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
        const Color& c = cam.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    d.SetScissor(false);
    d.ForgetState();
}

// Opaque queues front to back by runs of the same state (so that large
// surfaces behind others cost no shading where they are hidden, and each run
// still batches), transparent ones back to front.
void SortDrawOrder(const std::vector<DrawItem>& items, std::vector<uint32_t>& order,
                   std::vector<float>& runDepth) {
    order.resize(items.size());
    std::iota(order.begin(), order.end(), 0u);
    // The nearest depth of each item's run (same material, mesh and sub-mesh).
    runDepth.assign(items.size(), 0.0f);
    std::unordered_map<uint64_t, float> nearest;
    auto runKey = [](const DrawItem& it) {
        uint64_t h = it.material->GetInstanceId() * 0x9e3779b97f4a7c15ull;
        h ^= (it.mesh ? it.mesh->GetInstanceId() : 0) + (h << 6) + (h >> 2);
        return h ^ (static_cast<uint64_t>(it.subMesh) << 1) ^ (it.mirrored ? 1u : 0u);
    };
    for (const DrawItem& it : items) {
        if (it.queue >= RenderQueue::FIRST_TRANSPARENT) continue;
        auto [slot, added] = nearest.try_emplace(runKey(it), it.depth);
        if (!added) slot->second = std::min(slot->second, it.depth);
    }
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].queue < RenderQueue::FIRST_TRANSPARENT)
            runDepth[i] = nearest[runKey(items[i])];
    std::sort(order.begin(), order.end(), [&](uint32_t ia, uint32_t ib) {
        const DrawItem& a = items[ia];
        const DrawItem& b = items[ib];
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.queue >= RenderQueue::FIRST_TRANSPARENT) {
            if (a.depth != b.depth) return a.depth > b.depth;
            return a.sequence < b.sequence;
        }
        if (runDepth[ia] != runDepth[ib]) return runDepth[ia] < runDepth[ib];
        uint64_t sa = a.material->GetShader()->GetInstanceId(),
                 sb = b.material->GetShader()->GetInstanceId();
        if (sa != sb) return sa < sb;
        if (a.material != b.material)
            return a.material->GetInstanceId() < b.material->GetInstanceId();
        uint64_t ma = a.mesh ? a.mesh->GetInstanceId() : 0,
                 mb = b.mesh ? b.mesh->GetInstanceId() : 0;
        if (ma != mb) return ma < mb;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        if (a.depth != b.depth) return a.depth < b.depth;  // front to back
        return a.sequence < b.sequence;
    });
}

// The first two active lights (or the default light) as the shaders take them.
struct PassLights {
    float dir[6] = {}, color[6] = {};
    int count = 0;
};

PassLights GatherLights(const std::vector<Light*>& lights, const RenderSettings& settings) {
    PassLights pass;
    for (Light* l : lights) {
        if (!l->IsActiveAndEnabled() || pass.count >= 2) continue;
        glm::vec3 dir = l->transform().Forward();
        Color c = l->color * l->intensity;
        std::memcpy(&pass.dir[pass.count * 3], &dir, sizeof(dir));
        pass.color[pass.count * 3] = c.r;
        pass.color[pass.count * 3 + 1] = c.g;
        pass.color[pass.count * 3 + 2] = c.b;
        ++pass.count;
    }
    if (pass.count == 0) {
        glm::vec3 dir = glm::normalize(settings.defaultLightDirection);
        std::memcpy(pass.dir, &dir, sizeof(dir));
        pass.color[0] = settings.defaultLightColor.r;
        pass.color[1] = settings.defaultLightColor.g;
        pass.color[2] = settings.defaultLightColor.b;
        pass.count = 1;
    }
    return pass;
}

// The uniforms every draw of the pass shares, set once per program and pass.
void SetPassGlobals(const GlProgram* prog, const glm::mat4& viewProj, const CameraView& view,
                    const PassLights& lights, const RenderSettings& settings, int tw, int th,
                    float seconds) {
    if (prog->uViewProj >= 0)
        glUniformMatrix4fv(prog->uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    if (prog->uCameraPos >= 0) glUniform3fv(prog->uCameraPos, 1, glm::value_ptr(view.position));
    if (prog->uLightDir >= 0) glUniform3fv(prog->uLightDir, 2, lights.dir);
    if (prog->uLightColor >= 0) glUniform3fv(prog->uLightColor, 2, lights.color);
    if (prog->uLightCount >= 0) glUniform1i(prog->uLightCount, lights.count);
    if (prog->uAmbientSky >= 0)
        glUniform3f(prog->uAmbientSky, settings.ambientSky.r, settings.ambientSky.g,
                    settings.ambientSky.b);
    if (prog->uAmbientGround >= 0)
        glUniform3f(prog->uAmbientGround, settings.ambientGround.r, settings.ambientGround.g,
                    settings.ambientGround.b);
    if (prog->uScreenSize >= 0)
        glUniform2f(prog->uScreenSize, static_cast<float>(tw), static_cast<float>(th));
    if (prog->uTime >= 0) glUniform1f(prog->uTime, seconds);
}

}  // namespace

CameraView Renderer::CollectVisible(Camera& cam) {
    CameraView view;
    const Transform& ct = cam.transform();
    view.position = ct.GetPosition();
    view.forward = ct.Forward();
    view.right = ct.Right();
    view.up = ct.Up();
    view.SetFrustumFrom(cam.ViewProjectionMatrix());
    view.cullingMask = cam.cullingMask;
    view.orthographic = cam.orthographic;
    list_.Clear();
    for (RenderComponent* rc : renderers_) {
        if (!rc->IsActiveAndEnabled()) continue;
        int layer = rc->gameObject().GetLayer();
        if (!((cam.cullingMask >> layer) & 1u)) continue;
        Bounds b = rc->GetBounds();
        if (b.extents != glm::vec3(0.0f) && !view.IsVisible(b)) continue;
        rc->Collect(list_, view);
    }
    return view;
}

void Renderer::BuildBatches() {
    Gpu& g = *gpu_;
    const auto& items = list_.items;
    g.batches.clear();
    g.instances.clear();
    for (size_t k = 0; k < g.order.size(); ++k) {
        const DrawItem& it = items[g.order[k]];
        if (it.mesh) {
            InstanceData inst;
            std::memcpy(inst.model, glm::value_ptr(it.model), sizeof(inst.model));
            glm::mat3 nm = glm::inverseTranspose(glm::mat3(it.model));
            std::memcpy(inst.normal, glm::value_ptr(nm), sizeof(inst.normal));
            if (!g.batches.empty()) {
                Gpu::Batch& last = g.batches.back();
                const DrawItem& head = items[g.order[last.item]];
                if (head.mesh == it.mesh && head.subMesh == it.subMesh &&
                    head.material == it.material && head.mirrored == it.mirrored &&
                    last.item + last.count == k) {
                    ++last.count;
                    g.instances.push_back(inst);
                    continue;
                }
            }
            g.batches.push_back(
                {static_cast<uint32_t>(k), 1u, static_cast<uint32_t>(g.instances.size())});
            g.instances.push_back(inst);
        } else {
            g.batches.push_back({static_cast<uint32_t>(k), 1u, 0u});
        }
    }
}

void Renderer::UploadPassGeometry() {
    Gpu& g = *gpu_;
    if (!list_.vertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, g.dynamicVbo.id);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list_.vertices.size() * sizeof(DynamicVertex)),
                     list_.vertices.data(), GL_STREAM_DRAW);
        glBindVertexArray(g.dynamicVao.id);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.indices.size() * 4),
                     list_.indices.data(), GL_STREAM_DRAW);
        glBindVertexArray(0);
    }
}

bool Renderer::DrawMeshBatch(const DrawItem& it, uint32_t firstInstance, uint32_t count) {
    GlDevice& d = *GlDevice::Current();
    Gpu& g = *gpu_;
    GLuint vao = it.mesh->PrepareGpu();
    if (!vao) return false;
    glBindVertexArray(vao);
    if (SendInstances(*it.mesh, g.instanceVbo.id, g.instanceVboTag, &g.instances[firstInstance],
                      count))
        ++stats_.vertexArraysPointed;
    size_t offset = it.mesh->SubMeshOffset(it.subMesh) * 4;
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(it.mesh->SubMeshIndexCount(it.subMesh)), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(offset), static_cast<GLsizei>(count));
    d.FrameStats().instances += static_cast<int>(count);
    return true;
}

void Renderer::DrawCamera(Camera& cam, unsigned framebuffer, int tw, int th) {
    GlDevice& d = *GlDevice::Current();
    Gpu& g = *gpu_;
    d.BindFramebuffer(framebuffer);
    Rect pr = cam.PixelRect();
    if (!cam.targetTexture) {
        // The scene may be drawn smaller than the screen (dynamic resolution).
        const World& world = World::Current();
        const float kx = static_cast<float>(tw) / std::max(1, world.screen.width);
        const float ky = static_cast<float>(th) / std::max(1, world.screen.height);
        pr = {pr.x * kx, pr.y * ky, pr.width * kx, pr.height * ky};
    }
    int vx = static_cast<int>(std::lround(pr.x)), vy = static_cast<int>(std::lround(pr.y));
    int vw = static_cast<int>(std::lround(pr.width)), vh = static_cast<int>(std::lround(pr.height));
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    // Timed parts are named for the pass: the screen's scene or a target's camera.
    const std::string pass = !g.timing           ? std::string()
                             : cam.targetTexture ? "target " + cam.gameObject().name
                                                 : "scene";
    if (cam.clearFlags != CameraClearFlags::Nothing) {
        g.Time(pass + " clear");
        ClearViewport(d, cam, vx, vy, vw, vh);
    }

    // What this camera sees.
    const CameraView view = CollectVisible(cam);
    auto& items = list_.items;
    stats_.drawItems += static_cast<int>(items.size());
    if (items.empty()) return;

    SortDrawOrder(items, g.order, g.runDepth);
    // Batches: runs of the same mesh, sub-mesh and material become one instanced draw.
    BuildBatches();
    // Upload this pass's dynamic geometry and instances in one go each.
    UploadPassGeometry();

    const PassLights lights = GatherLights(lights_, settings);
    const glm::mat4 viewProj = view.viewProj;
    const uint64_t stamp = ++passStamp_;
    const float seconds = static_cast<float>(World::Current().time.time);

    const WarmTarget target = TargetOf(cam);
    for (const Gpu::Batch& b : g.batches) {
        const DrawItem& it = items[g.order[b.item]];
        const Material& mat = *it.material;
        if (g.timing)
            g.Time(pass + " " + (mat.name.empty() ? mat.GetShader()->Name() : mat.name) +
                   (it.mesh ? "" : " (particles, lines)"));
        IsColdDraw(DrawStateKey(mat, it.mesh == nullptr), target);
        GlProgram* prog = d.GetProgram(*mat.GetShader(), ProgramVariantOf(mat));
        if (!prog) continue;
        d.UseProgram(prog->id);
        if (prog->globalsStamp != stamp) {
            prog->globalsStamp = stamp;
            SetPassGlobals(prog, viewProj, view, lights, settings, tw, th, seconds);
        }
        d.ApplyMaterial(*prog, mat, stamp);
        d.ApplyState(mat.state, it.mirrored);
        if (it.mesh) {
            if (!DrawMeshBatch(it, b.firstInstance, b.count)) continue;
        } else {
            glBindVertexArray(g.dynamicVao.id);
            SetConstantAttributes();
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(it.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(it.firstIndex) * 4));
            stats_.particles += static_cast<int>(it.particles);
        }
        d.FrameStats().drawCalls++;
    }
    glBindVertexArray(0);
}

}  // namespace engine
