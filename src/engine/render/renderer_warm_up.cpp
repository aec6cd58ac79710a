// Draw states built out of sight. Some drivers (software ones above all)
// build a program variant for each new combination of program, render state,
// texture sampling, geometry and target format at its first draw, which costs
// tens of milliseconds each. When a scene has loaded, everything it can draw
// (its renderers, active or not, templates' materials, liquid passes into
// render targets) is listed and drawn once into a tiny target of the same
// format over the scene's first frames, a few milliseconds a frame, while the
// last frame stays on screen; later newcomers are drawn the same way within a
// frame's budget.
#include <chrono>
#include <string>
#include <unordered_set>

#include "engine/core/frame_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/draw_state_key.h"
#include "engine/render/gl_device.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_primitives.h"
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

void Mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

constexpr uint64_t MIP_BIT = 0x100, POT_WIDTH_BIT = 0x800, POT_HEIGHT_BIT = 0x1000;

}  // namespace

uint64_t Renderer::WarmKey(uint64_t drawStateKey, const WarmTarget& target) {
    uint64_t h = drawStateKey;
    Mix(h, static_cast<uint64_t>(target.samples) * 2 + (target.depth ? 1 : 0));
    return h;
}

Renderer::WarmTarget Renderer::ScreenTarget() const {
    return {gpu_->samples, true};
}

Renderer::WarmTarget Renderer::TargetOf(const Camera& camera) const {
    if (camera.targetTexture) return {0, camera.targetTexture->DepthBits() > 0};
    return ScreenTarget();
}

unsigned Renderer::WarmFramebuffer(const WarmTarget& target) {
    Gpu& g = *gpu_;
    for (auto& t : g.warmTargets)
        if (t.samples == target.samples && t.depth == target.depth && t.fbo.IsLive())
            return t.fbo.id;
    GlDevice& d = *GlDevice::Current();
    Gpu::WarmTargetBuffers t;
    t.samples = target.samples;
    t.depth = target.depth;
    const uint64_t gen = d.Generation();
    constexpr int SIDE = 4;
    glGenFramebuffers(1, &t.fbo.id);
    t.fbo.device = gen;
    d.BindFramebuffer(t.fbo.id);
    if (target.samples > 0) {
        glGenRenderbuffers(1, &t.color.id);
        t.color.device = gen;
        glBindRenderbuffer(GL_RENDERBUFFER, t.color.id);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, target.samples, GL_RGBA8, SIDE, SIDE);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  t.color.id);
    } else {
        // A texture, as render targets are.
        glGenTextures(1, &t.colorTexture.id);
        t.colorTexture.device = gen;
        d.BindTexture(GlDevice::UPLOAD_UNIT, t.colorTexture.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SIDE, SIDE, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               t.colorTexture.id, 0);
    }
    if (target.depth) {
        glGenRenderbuffers(1, &t.depthBuffer.id);
        t.depthBuffer.device = gen;
        glBindRenderbuffer(GL_RENDERBUFFER, t.depthBuffer.id);
        if (target.samples > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, target.samples, GL_DEPTH_COMPONENT24,
                                             SIDE, SIDE);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, SIDE, SIDE);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  t.depthBuffer.id);
    }
    const unsigned id = t.fbo.id;
    g.warmTargets.push_back(std::move(t));
    return id;
}

unsigned Renderer::StandInTexture(uint64_t samplingKey) {
    // A tiny texture sampled the same way: the variant never depends on the
    // pixels, so a picture still decoding is warmed all the same.
    auto& slot = gpu_->standIns[samplingKey];
    if (!slot) {
        const int w = samplingKey & POT_WIDTH_BIT ? 2 : 3;
        const int h = samplingKey & POT_HEIGHT_BIT ? 2 : 3;
        slot = std::make_shared<Texture2D>(Image(w, h, {255, 255, 255, 255}),
                                           (samplingKey & MIP_BIT) != 0);
        slot->filterMode = static_cast<FilterMode>(samplingKey & 0xfu);
        slot->wrapMode = static_cast<TextureWrapMode>((samplingKey >> 4) & 0xfu);
    }
    return slot->PrepareGpu();
}

void Renderer::BindWarmTextures(const GlProgram& prog, const Material* material, bool useOwn) {
    GlDevice& d = *GlDevice::Current();
    const Shader* shader = material ? material->GetShader().get() : nullptr;
    for (const auto& u : prog.materialUniforms) {
        if (u.type != GL_SAMPLER_2D) continue;
        GLuint tex = 0;
        if (material)
            if (const auto* v = material->FindValue(u.name))
                if (auto* t = std::get_if<std::shared_ptr<Texture>>(v); t && *t) {
                    // During play a texture ready to go up goes up here, as
                    // its first draw would send it; otherwise a stand-in.
                    if (useOwn && !(*t)->IsDecoding()) tex = (*t)->PrepareGpu();
                    if (!tex) tex = StandInTexture(SamplingKey(**t));
                }
        if (!tex) {
            engine::DefaultTexture kind = engine::DefaultTexture::White;
            if (const ShaderProperty* def = shader ? shader->FindProperty(u.name) : nullptr)
                if (auto* k = std::get_if<engine::DefaultTexture>(&def->defaultValue)) kind = *k;
            tex = d.DefaultTexture(kind);
        }
        d.BindTexture(u.textureUnit, tex);
    }
}

void Renderer::DrawWarmGeometry(bool meshGeometry) {
    FramePart part("warm draws");
    Gpu& g = *gpu_;
    if (meshGeometry) {
        if (!g.warmQuad) g.warmQuad = MeshPrimitives::Quad(1, 1);
        GLuint vao = g.warmQuad->PrepareGpu();
        if (!vao) return;
        InstanceData inst{};
        for (int i = 0; i < 4; ++i) inst.model[i * 5] = 1.0f;
        for (int i = 0; i < 3; ++i) inst.normal[i * 4] = 1.0f;
        glBindVertexArray(vao);
        SendInstances(*g.warmQuad, g.instanceVbo.id, g.instanceVboTag, &inst, 1);
        glDrawElementsInstanced(GL_TRIANGLES,
                                static_cast<GLsizei>(g.warmQuad->SubMeshIndexCount(0)),
                                GL_UNSIGNED_INT, nullptr, 1);
    } else {
        const uint32_t white = 0xffffffffu;
        const DynamicVertex quad[4] = {{{-1, -1, 0.5f}, {0, 0}, white},
                                       {{-1, 1, 0.5f}, {0, 1}, white},
                                       {{1, 1, 0.5f}, {1, 1}, white},
                                       {{1, -1, 0.5f}, {1, 0}, white}};
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        glBindVertexArray(g.dynamicVao.id);
        glBindBuffer(GL_ARRAY_BUFFER, g.dynamicVbo.id);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STREAM_DRAW);
        SetConstantAttributes();
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

GlProgram* Renderer::BeginWarmDraw(uint64_t key, const Shader& shader, unsigned variant,
                                   const WarmTarget& target, bool clipped, WarmUp* warm) {
    if (warmDraws_.contains(key)) return nullptr;
    if (warm && warm->OutOfTime()) return nullptr;
    GlDevice& d = *GlDevice::Current();
    GlProgram* prog = d.GetProgram(shader, variant);
    warmDraws_.insert(key);
    if (!prog) return nullptr;
    if (warm) warm->drewOne = true;
    ++stats_.warmUpDraws;
    // Drawn whole into the tiny target: camera passes draw without a scissor
    // test (clipped overlay quads with one), and drivers build apart for it.
    d.BindFramebuffer(WarmFramebuffer(target));
    glViewport(0, 0, 4, 4);
    if (clipped)
        d.SetScissor(true, 0, 0, 4, 4);
    else
        d.SetScissor(false);
    d.UseProgram(prog->id);
    prog->globalsStamp = 0;  // the next pass sets its globals again
    prog->lastMaterial = 0;
    return prog;
}

bool Renderer::WarmDraw(const Material& material, bool meshGeometry, const WarmTarget& target,
                        WarmUp* warm) {
    if (!material.GetShader()) return false;
    const uint64_t key = WarmKey(DrawStateKey(material, !meshGeometry), target);
    GlProgram* prog =
        BeginWarmDraw(key, *material.GetShader(), ProgramVariantOf(material), target, false, warm);
    if (!prog) return false;
    BindWarmTextures(*prog, &material, warm != nullptr && !warm->standIns);
    GlDevice::Current()->ApplyState(material.state);
    DrawWarmGeometry(meshGeometry);
    return true;
}

bool Renderer::WarmOverlayDraw(uint64_t samplingKey, bool textured, bool clipped, WarmUp* warm) {
    const WarmTarget target = ScreenTarget();
    const uint64_t key = WarmKey(OverlayDrawStateKey(samplingKey, textured, clipped), target);
    auto shader = UiShader();
    GlProgram* prog = BeginWarmDraw(key, *shader, 0, target, clipped, warm);
    if (!prog) return false;
    GlDevice& d = *GlDevice::Current();
    for (const auto& u : prog->materialUniforms)
        if (u.type == GL_SAMPLER_2D)
            d.BindTexture(u.textureUnit, textured ? StandInTexture(samplingKey)
                                                  : d.DefaultTexture(DefaultTexture::White));
    d.ApplyState(shader->DefaultState());
    DrawWarmGeometry(false);
    return true;
}

void Renderer::FinishWarmDraws() {
    GlDevice& d = *GlDevice::Current();
    d.SetScissor(false);
    d.ForgetState();
    SetConstantAttributes();
}

namespace {

// Garments (shaders with an overlay "_SubTex") are painted: their main
// texture and normal map become render targets of the same size, smooth or
// crisp as the picture and without mip levels. The copy samples like that.
std::unique_ptr<Material> PaintedCopy(const Material& material) {
    const Shader* shader = material.GetShader().get();
    if (!shader || !shader->FindProperty("_SubTex")) return nullptr;
    auto copy = std::make_unique<Material>(material);
    for (const char* property : {"_MainTex", "_BumpMap"}) {
        std::shared_ptr<Texture> own = material.GetTexture(property);
        const int w = own && own->Width() > 0 ? own->Width() : 1;
        const int h = own && own->Height() > 0 ? own->Height() : 1;
        auto painted =
            std::make_shared<Texture2D>((w & (w - 1)) == 0 ? 2 : 3, (h & (h - 1)) == 0 ? 2 : 3);
        if (own) {
            painted->filterMode =
                own->filterMode == FilterMode::Point ? FilterMode::Point : FilterMode::Bilinear;
            painted->wrapMode = own->wrapMode;
        }
        copy->SetTexture(property, painted);
    }
    return copy;
}

}  // namespace

void Renderer::WarmUpScene() {
    FramePart part("warm-up");
    GlDevice* device = GlDevice::Current();
    World& world = World::Current();
    if (!device || settings.newDrawStateMillisecondsPerFrame < 0) return;
    if (world.screen.width <= 0 || world.screen.height <= 0) return;
    // The targets the next frame draws into (a size of their own would be
    // made here and made again at the next frame's).
    const auto [sw, sh] = SceneSize();
    EnsureTargets(sw, sh);
    // Every camera of the scene, active or not, and what each layer is drawn into.
    std::vector<Camera*> cameras;
    std::vector<RenderComponent*> renderers;
    world.ForEachObject(
        [&](GameObject& o) {
            for (const auto& c : o.Components()) {
                if (auto* cam = dynamic_cast<Camera*>(c.get())) cameras.push_back(cam);
                if (auto* rc = dynamic_cast<RenderComponent*>(c.get())) renderers.push_back(rc);
            }
        },
        true);
    std::unordered_set<const Material*> seen;
    for (RenderComponent* rc : renderers) {
        const int layer = rc->gameObject().GetLayer();
        rc->VisitMaterials([&](const Material& m, bool meshGeometry) {
            seen.insert(&m);
            const std::unique_ptr<Material> painted = PaintedCopy(m);
            for (Camera* cam : cameras) {
                if (!((cam->cullingMask >> layer) & 1u)) continue;
                QueueWarmDraw(m, meshGeometry, TargetOf(*cam));
                if (painted) QueueWarmDraw(*painted, meshGeometry, TargetOf(*cam));
            }
        });
    }
    // Materials no renderer holds yet: those of templates, copied in later,
    // drawn on the screen (particle and line shaders with per-frame geometry).
    Material::ForEachLive([&](const Material& m) {
        if (seen.contains(&m) || !m.GetShader()) return;
        const std::string& shader = m.GetShader()->Name();
        const bool perFrame = shader.starts_with("Particles/") || shader == "Lines";
        QueueWarmDraw(m, !perFrame, ScreenTarget());
        if (const std::unique_ptr<Material> painted = PaintedCopy(m))
            QueueWarmDraw(*painted, !perFrame, ScreenTarget());
    });
    // The 2D overlay: plain colour, and pictures of each shape as loaded
    // (mip-mapped and smooth) and as made (text, plain).
    for (const bool clipped : {false, true}) {
        WarmOverlayDraw(0, false, clipped);
        for (const bool mips : {true, false}) {
            Texture2D picture(1, 1, mips);
            if (mips) picture.filterMode = FilterMode::Trilinear;
            const uint64_t sampling = SamplingKey(picture) & ~(POT_WIDTH_BIT | POT_HEIGHT_BIT);
            for (const uint64_t pot :
                 {uint64_t{0}, POT_WIDTH_BIT, POT_HEIGHT_BIT, POT_WIDTH_BIT | POT_HEIGHT_BIT})
                WarmOverlayDraw(sampling | pot, true, clipped);
        }
    }
    FinishWarmDraws();
    // What the first frames draw is warm: their holds are not needed for it.
    for (RenderComponent* rc : renderers)
        for (const auto& m : rc->sharedMaterials)
            if (m) warmMaterials_.insert(DrawStateKey(*m));
    // No holds allowed: all of it in the load's own frame.
    if (settings.maxFramesHeldForSceneWarmUp <= 0) WarmUpSceneQueue();
}

void Renderer::QueueWarmDraw(const Material& material, bool meshGeometry,
                             const WarmTarget& target) {
    if (!material.GetShader()) return;
    const uint64_t key = WarmKey(DrawStateKey(material, !meshGeometry), target);
    if (warmDraws_.contains(key) || !sceneWarmQueued_.insert(key).second) return;
    sceneWarmQueue_.push_back({std::make_shared<const Material>(material), meshGeometry, target});
}

bool Renderer::WarmUpSceneQueue() {
    if (sceneWarmQueue_.empty()) return false;
    FramePart part("warm-up");
    // A few milliseconds of draws a frame while the last frame stays on
    // screen; past the hold, all that is left at once.
    WarmUp warm;
    warm.standIns = true;
    const bool mayHold = heldFrames_ < settings.maxFramesHeldForSceneWarmUp;
    warm.deadline = mayHold ? std::chrono::steady_clock::now() +
                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double, std::milli>(
                                          std::max(0.0, settings.newDrawStateMillisecondsPerFrame)))
                            : std::chrono::steady_clock::time_point::max();
    size_t done = 0;
    while (done < sceneWarmQueue_.size() && !warm.OutOfTime()) {
        const QueuedWarmDraw& q = sceneWarmQueue_[done++];
        WarmDraw(*q.material, q.meshGeometry, q.target, &warm);
    }
    FinishWarmDraws();
    sceneWarmQueue_.erase(sceneWarmQueue_.begin(),
                          sceneWarmQueue_.begin() + static_cast<std::ptrdiff_t>(done));
    if (sceneWarmQueue_.empty()) {
        sceneWarmQueued_.clear();
        return false;
    }
    ++heldFrames_;
    return true;
}

bool Renderer::WarmUpNewDrawStates(const std::vector<Camera*>& cams) {
    FramePart part("warm-up");
    if (settings.newDrawStateMillisecondsPerFrame < 0) return false;
    // Cheap test first: a material seen before has all its draws warm.
    newMaterials_.clear();
    for (RenderComponent* rc : renderers_) {
        if (!rc->IsActiveAndEnabled()) continue;
        for (const auto& material : rc->sharedMaterials) {
            if (!material) continue;
            const uint64_t key = DrawStateKey(*material);
            if (!warmMaterials_.contains(key)) newMaterials_.push_back(key);
        }
    }
    const WarmTarget screen = ScreenTarget();
    bool newOverlay = false;
    const Quad2D* last = nullptr;
    auto sameRun = [&](const Quad2D& q) {
        return last && q.texture == last->texture && q.clipped == last->clipped;
    };
    for (const Quad2D& q : overlay_.Quads()) {
        if (sameRun(q)) continue;
        last = &q;
        if (!warmDraws_.contains(
                WarmKey(OverlayDrawStateKey(q.texture.get(), q.clipped), screen))) {
            newOverlay = true;
            break;
        }
    }
    if (newMaterials_.empty() && !newOverlay) return false;

    WarmUp warm;
    warm.deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double, std::milli>(settings.newDrawStateMillisecondsPerFrame));
    const bool mayHold = heldFrames_ < settings.maxFramesHeldForPictures;
    if (!mayHold) warm.deadline = std::chrono::steady_clock::time_point::max();
    for (RenderComponent* rc : renderers_) {
        if (!rc->IsActiveAndEnabled()) continue;
        const int layer = rc->gameObject().GetLayer();
        rc->VisitMaterials([&](const Material& m, bool meshGeometry) {
            for (Camera* cam : cams)
                if (cam->IsActiveAndEnabled() && ((cam->cullingMask >> layer) & 1u))
                    WarmDraw(m, meshGeometry, TargetOf(*cam), &warm);
        });
    }
    last = nullptr;
    for (const Quad2D& q : overlay_.Quads()) {
        if (sameRun(q)) continue;
        last = &q;
        WarmOverlayDraw(q.texture ? SamplingKey(*q.texture) : 0, q.texture != nullptr, q.clipped,
                        &warm);
    }
    FinishWarmDraws();
    const bool finished = !warm.OutOfTime();
    if (finished)
        for (uint64_t key : newMaterials_) warmMaterials_.insert(key);
    if (mayHold && !finished) {
        ++heldFrames_;
        return true;
    }
    return false;
}

bool Renderer::IsColdDraw(uint64_t drawStateKey, const WarmTarget& target) {
    if (!warmDraws_.insert(WarmKey(drawStateKey, target)).second) return false;
    ++stats_.coldDraws;
    Log::Info("A draw state no warm-up built was drawn in frame " +
              std::to_string(World::Current().time.frameCount));
    return true;
}

}  // namespace engine
