/*
 * Draws a frame from registered cameras, lights, renderers and particle systems, and owns the GPU
 * targets it goes through. Render sizes the scene, lets EnsureTargets remake what no longer fits,
 * and may keep the last frame on screen while a load, pictures or warm-up draws are pending.
 * Otherwise cameras draw in depth order, the overlay is added, and the result reaches the window
 * by a direct blit or through the resolve texture. GPU objects belong to one device generation,
 * and raw GL calls that bypass GlDevice are followed by ForgetState where its remembered state
 * would be stale.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numeric>

#include "engine/core/frame_parts.h"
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
#include "engine/render/renderer_gpu.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Programs left from start-up started in one go: the driver builds them
// meanwhile, and they are finished in a later frame, once it says so.
constexpr int QUEUED_PROGRAMS_PER_FRAME = 2;

// Keeps the order of the remaining entries and ignores a pointer that is not there. Removing one
// match is enough because AddUnique lets no duplicate in.
template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}
template <class T>
void AddUnique(std::vector<T*>& v, T* x) {
    if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}

}  // namespace

namespace renderer_internal {

// Sets the values a shader reads for attributes that have no enabled array: a normal along -Z,
// white, and identity matrices. They belong to the context and not to a vertex array, so one call
// serves whichever array is bound next.
void SetConstantAttributes() {
    glVertexAttrib3f(VertexAttrib::NORMAL, 0, 0, -1);
    glVertexAttrib4f(VertexAttrib::TANGENT, 1, 0, 0, 1);
    glVertexAttrib2f(VertexAttrib::UV, 0, 0);
    glVertexAttrib4f(VertexAttrib::COLOR, 1, 1, 1, 1);
    // The comparisons become 0 or 1, so column i = 1 is (0, 1, 0, 0).
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttrib4f(VertexAttrib::MODEL0 + i, i == 0, i == 1, i == 2, i == 3);
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttrib3f(VertexAttrib::NORMAL0 + i, i == 0, i == 1, i == 2);
}

// Tags start at 1 and are not repeated. GL may give a deleted buffer's id to a new buffer, so the
// id alone could not tell a mesh that its pointers are out of date.
uint64_t NewInstanceBufferTag() {
    static uint64_t last = 0;
    return ++last;
}

// Uploads the instances and, if the mesh last pointed at another buffer, points its attributes at
// this one; true means they were pointed. The mesh's vertex array must already be bound, since the
// pointers are stored in whichever one is current. Refilling the same buffer leaves those pointers
// valid, so the usual call ends after the upload.
bool SendInstances(Mesh& mesh, unsigned buffer, uint64_t tag, const InstanceData* instances,
                   size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(InstanceData)), instances,
                 GL_STREAM_DRAW);
    if (mesh.InstanceBufferTag() == tag) return false;
    const GLsizei stride = sizeof(InstanceData);
    // InstanceData starts with four matrix columns of 16 bytes, at 0, 16, 32 and 48; the three
    // normal columns of 12 bytes follow at 64, 76 and 88. A change to the struct has to be matched
    // here.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(VertexAttrib::MODEL0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<size_t>(c) * 16));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(VertexAttrib::NORMAL0 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(64 + static_cast<size_t>(c) * 12));
    mesh.InstanceBufferTag() = tag;
    return true;
}

}  // namespace renderer_internal

using renderer_internal::InstanceData;
using renderer_internal::SetConstantAttributes;

Renderer::Renderer() : gpu_(std::make_unique<Gpu>()) {
    if (GpuTimes::Requested()) gpu_->times = std::make_unique<GpuTimes>();
    // The world owns its systems, so the listener never outlives this.
    if (World* world = World::TryCurrent())
        world->AddSceneLoadedListener([this](const std::string& scene) {
            // Closes the old scene's timings under its own name before the name moves on to the
            // new scene.
            ReportGpuTimes(scene);
            WarmUpScene();
        });
}

Renderer::~Renderer() {
    // Comes before ReleaseGpu, which also releases the timers the report is taken from.
    ReportGpuTimes("");
    ReleaseGpu();
}

void Renderer::ReportGpuTimes(const std::string& nextScene) {
    Gpu& g = *gpu_;
    if (!g.times) return;
    const std::string report = g.times->TakeReport(g.timedScene);
    if (!report.empty()) std::fprintf(stderr, "%s", report.c_str());
    g.timedScene = nextScene;
}

// Runs on destruction and when EnsureTargets meets a new device generation. The warm sets go too,
// because they record what the former device has drawn and a new one starts cold. The zeroed size
// and generation make the next EnsureTargets build everything again.
void Renderer::ReleaseGpu() {
    Gpu& g = *gpu_;
    GlDevice::DeleteFramebuffer(g.msaaFbo);
    GlDevice::DeleteRenderbuffer(g.msaaColor);
    GlDevice::DeleteRenderbuffer(g.msaaDepth);
    GlDevice::DeleteFramebuffer(g.resolveFbo);
    GlDevice::DeleteTexture(g.resolveTex);
    GlDevice::DeleteRenderbuffer(g.resolveDepth);
    GlDevice::DeleteVertexArray(g.dynamicVao);
    GlDevice::DeleteBuffer(g.dynamicVbo);
    GlDevice::DeleteBuffer(g.dynamicIbo);
    GlDevice::DeleteBuffer(g.instanceVbo);
    GlDevice::DeleteVertexArray(g.emptyVao);
    for (auto& t : g.warmTargets) {
        GlDevice::DeleteFramebuffer(t.fbo);
        GlDevice::DeleteRenderbuffer(t.color);
        GlDevice::DeleteTexture(t.colorTexture);
        GlDevice::DeleteRenderbuffer(t.depthBuffer);
    }
    g.warmTargets.clear();
    if (g.times) g.times->Release();
    g.standIns.clear();
    g.warmQuad.reset();
    g.width = g.height = 0;
    g.generation = 0;
    warmDraws_.clear();
    warmMaterials_.clear();
    sceneWarmQueue_.clear();
    sceneWarmQueued_.clear();
}

bool Renderer::HasDevice() const {
    return GlDevice::Current() != nullptr;
}

void Renderer::AddCamera(Camera* c) {
    AddUnique(cameras_, c);
}
void Renderer::RemoveCamera(Camera* c) {
    EraseValue(cameras_, c);
}
void Renderer::AddLight(Light* l) {
    AddUnique(lights_, l);
}
void Renderer::RemoveLight(Light* l) {
    EraseValue(lights_, l);
}
void Renderer::AddRenderer(RenderComponent* r) {
    AddUnique(renderers_, r);
}
void Renderer::RemoveRenderer(RenderComponent* r) {
    EraseValue(renderers_, r);
}
void Renderer::AddParticleSystem(ParticleSystem* p) {
    AddUnique(particleSystems_, p);
}
void Renderer::RemoveParticleSystem(ParticleSystem* p) {
    EraseValue(particleSystems_, p);
}

// Steps the enabled systems with both the scaled and the unscaled time. Disabled ones stay
// registered but do not advance, and the scratch list is a member so that its memory is reused
// between frames.
void Renderer::LateUpdate(float deltaTime) {
    World& world = World::Current();
    // A copy: a system's step never changes the registry, but be safe.
    particleScratch_ = particleSystems_;
    for (ParticleSystem* p : particleScratch_)
        if (p->IsActiveAndEnabled()) p->Advance(deltaTime, world.time.unscaledDeltaTime);
}

// Makes GPU objects in two layers: buffers and vertex arrays once for a device generation, and
// frame targets again whenever size or sample count changes. A current device is required.
// Building them changes the bound framebuffer and texture.
void Renderer::EnsureTargets(int w, int h) {
    GlDevice& d = *GlDevice::Current();
    Gpu& g = *gpu_;
    // The request is cut to what the device offers, so 4 on a device with a maximum of 2 gives 2.
    // One sample counts as none, which avoids a separate target and a resolve that would gain
    // nothing.
    int samples = std::clamp(settings.msaaSamples, 0, d.MaxSamples());
    if (samples == 1) samples = 0;
    if (!settings.multisampleCappedScene && settings.dynamicResolution.enabled) {
        const World& world = World::Current();
        scale_.Settings() = settings.dynamicResolution;
        if (scale_.Cap(world.screen.width, world.screen.height) < 1.0f) samples = 0;
    }
    if (g.generation == d.Generation() && g.width == w && g.height == h && g.samples == samples &&
        g.resolveFbo.IsLive())
        return;
    FramePart part("frame targets");
    ++frameTargetsMade_;
    if (g.generation != d.Generation()) {
        // Has to come before the new ids are made, since it clears these same handles. It also
        // sets the generation to 0, which is why that is stored again at the end of this block.
        ReleaseGpu();
        // Buffers and vertex arrays for dynamic geometry.
        glGenVertexArrays(1, &g.dynamicVao.id);
        glGenBuffers(1, &g.dynamicVbo.id);
        glGenBuffers(1, &g.dynamicIbo.id);
        glGenBuffers(1, &g.instanceVbo.id);
        // The new tag makes meshes still pointing at the former instance buffer set their pointers
        // again in SendInstances.
        g.instanceVboTag = renderer_internal::NewInstanceBufferTag();
        glGenVertexArrays(1, &g.emptyVao.id);
        g.dynamicVao.device = g.dynamicVbo.device = g.dynamicIbo.device = g.instanceVbo.device =
            g.emptyVao.device = d.Generation();
        // The vertex array stores the index buffer binding, and each pointer call stores the array
        // buffer bound at that moment. DrawOverlay relies on this: it binds the array and can fill
        // the index buffer without binding it.
        glBindVertexArray(g.dynamicVao.id);
        glBindBuffer(GL_ARRAY_BUFFER, g.dynamicVbo.id);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.dynamicIbo.id);
        const GLsizei stride = sizeof(DynamicVertex);
        glEnableVertexAttribArray(VertexAttrib::POSITION);
        glVertexAttribPointer(VertexAttrib::POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
        glEnableVertexAttribArray(VertexAttrib::UV);
        glVertexAttribPointer(VertexAttrib::UV, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
        glEnableVertexAttribArray(VertexAttrib::COLOR);
        glVertexAttribPointer(VertexAttrib::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
        glBindVertexArray(0);
        g.generation = d.Generation();
    }
    // Frame targets at the new size.
    GlDevice::DeleteFramebuffer(g.msaaFbo);
    GlDevice::DeleteRenderbuffer(g.msaaColor);
    GlDevice::DeleteRenderbuffer(g.msaaDepth);
    GlDevice::DeleteFramebuffer(g.resolveFbo);
    GlDevice::DeleteTexture(g.resolveTex);
    GlDevice::DeleteRenderbuffer(g.resolveDepth);
    const uint64_t gen = d.Generation();
    // The resolve texture is needed in both modes: without samples the scene is drawn straight
    // into it, with samples the finished scene is copied into it. Linear filtering smooths a
    // scaled present, and clamping keeps the opposite edge from bleeding in at the border.
    glGenTextures(1, &g.resolveTex.id);
    g.resolveTex.device = gen;
    d.BindTexture(GlDevice::UPLOAD_UNIT, g.resolveTex.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &g.resolveFbo.id);
    g.resolveFbo.device = gen;
    d.BindFramebuffer(g.resolveFbo.id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.resolveTex.id, 0);
    // Depth goes with the framebuffer the scene is drawn into. With samples the resolve
    // framebuffer does without it, because only colour is copied there, while the multisampled
    // colour and depth must share one sample count to be complete.
    if (samples == 0) {
        glGenRenderbuffers(1, &g.resolveDepth.id);
        g.resolveDepth.device = gen;
        glBindRenderbuffer(GL_RENDERBUFFER, g.resolveDepth.id);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  g.resolveDepth.id);
    } else {
        glGenFramebuffers(1, &g.msaaFbo.id);
        glGenRenderbuffers(1, &g.msaaColor.id);
        glGenRenderbuffers(1, &g.msaaDepth.id);
        g.msaaFbo.device = g.msaaColor.device = g.msaaDepth.device = gen;
        d.BindFramebuffer(g.msaaFbo.id);
        glBindRenderbuffer(GL_RENDERBUFFER, g.msaaColor.id);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  g.msaaColor.id);
        glBindRenderbuffer(GL_RENDERBUFFER, g.msaaDepth.id);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  g.msaaDepth.id);
    }
    // (With samples the bound framebuffer is the multisampled one.)
    const uint64_t layout =
        samples == 0 ? GlDevice::FramebufferLayout(GL_RGBA8, true, GL_DEPTH_COMPONENT24, 0)
                     : GlDevice::FramebufferLayout(GL_RGBA8, false, GL_DEPTH_COMPONENT24, samples);
    if (!d.FramebufferComplete(layout)) Log::Error("The frame target could not be made");
    // Stored after a failed check as well, so an unchanged size is not rebuilt and logged again in
    // the next frame.
    g.width = w;
    g.height = h;
    g.samples = samples;
}

void Renderer::Render() {
    stats_ = {};
    GlDevice* device = GlDevice::Current();
    World& world = World::Current();
    const int w = world.screen.width, h = world.screen.height;
    // Without a device or a screen area the overlay is still counted and emptied, as its quads
    // would otherwise pile up from frame to frame.
    if (!device || w <= 0 || h <= 0) {
        stats_.overlayQuads = static_cast<int>(overlay_.Size());
        overlay_.Clear();
        return;
    }
    GlDevice& d = *device;
    d.FrameStats() = {};
    d.ForgetState();
    const auto [sw, sh] = SceneSize();
    stats_.sceneScale = static_cast<float>(sw) / static_cast<float>(w);
    // Must be worked out before EnsureTargets overwrites the stored size and generation. When
    // false, the targets are new and do not hold the last frame's picture.
    const bool targetsKept =
        gpu_->generation == d.Generation() && gpu_->width == sw && gpu_->height == sh;
    EnsureTargets(sw, sh);
    stats_.sceneSamples = gpu_->samples;
    if (world.IsSceneLoadPending() && frameDrawn_ && targetsKept) {
        // What this frame would draw goes at its end, with the load's work
        // added to it: the last frame stays on screen instead.
        HoldLastFrame(sw, sh, targetsKept);
        return;
    }
    if (HoldForPictures(sw, sh, targetsKept)) return;
    // Pictures go up before this frame draws anything, so an upload never has
    // to wait for draws queued earlier in the frame.
    // Programs left from start-up (a browser page builds only what its first
    // scene draws before it shows), a few at a time before the frame sends
    // anything, so that asking about them waits for nothing of this frame.
    d.PrepareQueuedPrograms(QUEUED_PROGRAMS_PER_FRAME);
    ForEachPicture([](Texture2D& t) { t.PrepareGpu(); });
    SetConstantAttributes();

    // Sorting a copy leaves the registry in the order things were enabled, and the stable sort
    // falls back on that order for cameras of equal depth.
    std::vector<Camera*> cams = cameras_;
    std::stable_sort(cams.begin(), cams.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // When the scene queue asks for a hold, the second check does not run in this frame, so the
    // two do not both spend time on warm-up.
    if (WarmUpSceneQueue() || WarmUpNewDrawStates(cams)) {
        HoldLastFrame(sw, sh, targetsKept);
        return;
    }
    heldFrames_ = 0;  // this frame draws: the picture and warm-up holds start over
    gpu_->timing = gpu_->times && gpu_->times->BeginFrame();
    bool screenCleared = false;
    for (Camera* cam : cams) {
        if (!cam->IsActiveAndEnabled()) continue;
        if (cam->targetTexture) {
            RenderTexture& rt = *cam->targetTexture;
            unsigned fbo = rt.PrepareFramebuffer();
            // A target that cannot be prepared skips its camera, which is then not counted in the
            // statistics.
            if (!fbo) continue;
            DrawCamera(*cam, fbo, rt.Width(), rt.Height());
            // Makes the next CPU read of the target fetch this picture. A camera that fills a
            // texture needs a lower depth than the one showing it, or the texture is a frame
            // behind.
            rt.MarkGpuWritten();
        } else {
            if (!screenCleared && cam->clearFlags != CameraClearFlags::SolidColor)
                ClearScene(sw, sh);  // whatever is under the first screen camera
            screenCleared = true;
            DrawCamera(*cam, gpu_->SceneFbo(), sw, sh);
        }
        ++stats_.cameras;
    }
    // With no active screen camera the target would still show an earlier frame under the overlay.
    if (!screenCleared) ClearScene(sw, sh);
    gpu_->Time("ui");
    const int fw = presentWidth > 0 ? presentWidth : w;
    const int fh = presentHeight > 0 ? presentHeight : h;
    const bool scaled = sw != fw || sh != fh;
    if (!scaled && !d.IsGles()) {
        // Nothing scaled: the 2D overlay goes on the scene, which is resolved
        // straight into the window.
        DrawOverlay(gpu_->SceneFbo(), w, h, w, h);
        gpu_->Time("resolve into the window");
        // Reading and drawing need different framebuffers here. A multisampled source may be
        // blitted only between rectangles of equal size, which the unscaled case guarantees.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->SceneFbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, presentFramebuffer);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, fw, fh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        d.ForgetState();
        // The resolve step was passed over, so ReadFrame has to do it if somebody asks for the
        // picture.
        gpu_->resolved = false;
    } else if (!scaled) {
        // GLES resolves only between equal formats, which the window's need
        // not be: the scene is resolved into a texture and drawn to it.
        DrawOverlay(gpu_->SceneFbo(), w, h, w, h);
        ResolveScene();
        PresentFrame(sw, sh);
    } else {
        // Scaled: the scene is resolved, drawn scaled to the window, and the
        // overlay over it at the window's own resolution.
        ResolveScene();
        PresentFrame(sw, sh);
        gpu_->Time("ui");
        DrawOverlay(presentFramebuffer, fw, fh, w, h);
    }
    overlay_.Clear();
    if (gpu_->timing) gpu_->times->EndFrame();
    gpu_->timing = false;
    frameDrawn_ = true;
    stats_.presented = true;
    stats_.drawCalls = d.FrameStats().drawCalls;
    stats_.instances = d.FrameStats().instances;
    // The scene size was fixed at the start of the frame, so a scale changed here first shows in a
    // later one.
    RecordFrameForScale();
}

// Rounds to whole pixels and never below 1, since a target needs an area. A 1366 x 768 screen at
// 0.75 gives 1024.5 x 576, so 1025 x 576.
std::pair<int, int> Renderer::SceneSize() {
    // The 3D scene is drawn at the dynamic scale (1 unless frames run long).
    const World& world = World::Current();
    const float scale = SceneScale();
    return {std::max(1, static_cast<int>(std::lround(world.screen.width * scale))),
            std::max(1, static_cast<int>(std::lround(world.screen.height * scale)))};
}

// Takes the smaller of the measured scale and the pixel cap: 0.9 with a cap of 0.75 gives 0.75.
// With dynamic resolution off, the cap counts as 1. Settings are copied in on each call, so a
// change applies from the next one.
float Renderer::SceneScale() {
    scale_.Settings() = settings.dynamicResolution;
    const World& world = World::Current();
    return std::min(scale_.Scale(), scale_.Settings().enabled
                                        ? scale_.Cap(world.screen.width, world.screen.height)
                                        : 1.0f);
}

void Renderer::RecordFrameForScale() {
    const World& world = World::Current();
    // Converts seconds to milliseconds, 0.02 becoming 20. Unscaled time is used so that slowing
    // the game down does not look like a slow device.
    scale_.Frame(world.time.unscaledDeltaTime * 1000.0, world.screen.width, world.screen.height);
}

void Renderer::ClearScene(int sw, int sh) {
    GlDevice& d = *GlDevice::Current();
    gpu_->Time("scene clear");
    d.BindFramebuffer(gpu_->SceneFbo());
    glViewport(0, 0, sw, sh);
    const Color& c = settings.screenClearColor;
    glClearColor(c.r, c.g, c.b, 1);
    // glClear leaves depth untouched while depth writes are off, and an earlier draw may have
    // turned them off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    d.ForgetState();
}

// Without samples there is nothing to copy, as the scene is already in the resolve texture; the
// flag is set either way.
void Renderer::ResolveScene() {
    Gpu& g = *gpu_;
    if (g.samples > 0) {
        g.Time("resolve");
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.msaaFbo.id);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.resolveFbo.id);
        glBlitFramebuffer(0, 0, g.width, g.height, 0, 0, g.width, g.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        GlDevice::Current()->ForgetState();
    }
    g.resolved = true;
}

// Draws the quads in sortOrder from one shared buffer, with one draw call for each run of
// neighbours that agree on texture and clipping. Quads are placed in w x h screen units, while vw
// x vh is the target's size in pixels, and clip rectangles have to be converted between the two.
void Renderer::DrawOverlay(unsigned framebuffer, int vw, int vh, int w, int h) {
    stats_.overlayQuads = static_cast<int>(overlay_.Size());
    if (overlay_.Size() == 0) return;
    GlDevice& d = *GlDevice::Current();
    Gpu& g = *gpu_;
    const auto& quads = overlay_.Quads();
    g.overlayOrder.resize(quads.size());
    std::iota(g.overlayOrder.begin(), g.overlayOrder.end(), 0u);
    // Sorts indices instead of the quads themselves; equal sortOrder keeps the order in which the
    // quads were added.
    std::stable_sort(g.overlayOrder.begin(), g.overlayOrder.end(), [&](uint32_t a, uint32_t b) {
        return quads[a].sortOrder < quads[b].sortOrder;
    });
    g.overlayVertices.clear();
    g.overlayIndices.clear();
    for (uint32_t qi : g.overlayOrder) {
        const Quad2D& q = quads[qi];
        uint32_t base = static_cast<uint32_t>(g.overlayVertices.size());
        uint32_t c = q.color.ToPackedRgba();
        for (int k = 0; k < 4; ++k)
            g.overlayVertices.push_back({{q.corners[k], 0.0f}, q.uvs[k], c});
        // Two triangles share the diagonal from corner 0 to corner 2, so corners must run around
        // the quad. The third quad has base 8 and gives 8, 9, 10, 8, 10, 11.
        g.overlayIndices.insert(g.overlayIndices.end(),
                                {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    d.BindFramebuffer(framebuffer);
    glViewport(0, 0, vw, vh);
    glBindVertexArray(g.dynamicVao.id);
    glBindBuffer(GL_ARRAY_BUFFER, g.dynamicVbo.id);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(g.overlayVertices.size() * sizeof(DynamicVertex)),
                 g.overlayVertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.overlayIndices.size() * 4),
                 g.overlayIndices.data(), GL_STREAM_DRAW);
    SetConstantAttributes();
    auto shader = UiShader();
    GlProgram* prog = d.GetProgram(*shader);
    if (!prog) return;
    d.UseProgram(prog->id);
    if (prog->uScreenSize >= 0)
        glUniform2f(prog->uScreenSize, static_cast<float>(w), static_cast<float>(h));
    d.ApplyState(shader->DefaultState());
    GLint texUnit = 0;
    for (auto& u : prog->materialUniforms)
        if (u.name == "_MainTex") texUnit = u.textureUnit;
    size_t start = 0;
    while (start < g.overlayOrder.size()) {
        const Quad2D& head = quads[g.overlayOrder[start]];
        size_t end = start + 1;
        // Only neighbours are merged, because joining across another quad would change what lies
        // on top. Textures A, A, B, A therefore take three draws. The clip rectangle matters only
        // if both quads are clipped.
        while (end < g.overlayOrder.size()) {
            const Quad2D& q = quads[g.overlayOrder[end]];
            if (q.texture != head.texture || q.clipped != head.clipped ||
                (q.clipped && !(q.clip == head.clip)))
                break;
            ++end;
        }
        // Called for its effect: it counts a draw state that was not warmed and marks it warm.
        IsColdDraw(OverlayDrawStateKey(head.texture.get(), head.clipped), ScreenTarget());
        GLuint tex = head.texture ? head.texture->PrepareGpu() : 0;
        if (!tex) tex = d.DefaultTexture(DefaultTexture::White);
        d.BindTexture(texUnit, tex);
        if (head.clipped) {
            // Rounds outwards so that partly covered pixels stay visible. A clip from 10.4 to 20.2
            // becomes 10 to 21, and on a target 1.5 times as large 15 to 32.
            int x0 = static_cast<int>(std::floor(head.clip.x)),
                y0 = static_cast<int>(std::floor(head.clip.y));
            int x1 = static_cast<int>(std::ceil(head.clip.XMax())),
                y1 = static_cast<int>(std::ceil(head.clip.YMax()));
            if (vw != w || vh != h) {
                // Clip rectangles are in screen pixels; the target may be larger.
                const float kx = static_cast<float>(vw) / w, ky = static_cast<float>(vh) / h;
                x0 = static_cast<int>(std::floor(x0 * kx));
                y0 = static_cast<int>(std::floor(y0 * ky));
                x1 = static_cast<int>(std::ceil(x1 * kx));
                y1 = static_cast<int>(std::ceil(y1 * ky));
            }
            // GL rejects a negative scissor size, so an inverted rectangle becomes an empty one
            // and its quads draw nothing.
            d.SetScissor(true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            d.SetScissor(false);
        }
        // Each quad has 6 indices of 4 bytes. A run from quad 3 up to, but not including, quad 5
        // draws 12 indices from byte 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(start * 6 * 4));
        d.FrameStats().drawCalls++;
        start = end;
    }
    // Left on, the last clip would also cut later draws and clears.
    d.SetScissor(false);
    glBindVertexArray(0);
}

// Draws the resolve texture over the whole output, so ResolveScene has to run first.
void Renderer::PresentFrame(int w, int h) {
    GlDevice& d = *GlDevice::Current();
    World& world = World::Current();
    gpu_->Time("present");
    d.BindFramebuffer(presentFramebuffer);
    glViewport(0, 0, presentWidth > 0 ? presentWidth : world.screen.width,
               presentHeight > 0 ? presentHeight : world.screen.height);
    auto shader = PresentShader();
    GlProgram* prog = d.GetProgram(*shader);
    if (!prog) return;
    d.UseProgram(prog->id);
    d.ApplyState(shader->DefaultState());
    d.BindTexture(prog->materialUniforms.empty() ? 0 : prog->materialUniforms[0].textureUnit,
                  gpu_->resolveTex.id);
    // The three vertices have no buffers behind them, but a core profile still needs a vertex
    // array bound to draw.
    glBindVertexArray(gpu_->emptyVao.id);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Gives an empty image until a frame has been drawn and while the resolve target is not live. The
// size is that of the scene target, and the caller's framebuffer is bound again afterwards.
Image Renderer::ReadFrame() {
    GlDevice* d = GlDevice::Current();
    Gpu& g = *gpu_;
    if (!d || !frameDrawn_ || !g.resolveFbo.IsLive()) return {};
    if (!g.resolved) ResolveScene();
    Image img(g.width, g.height);
    GLuint previous = d->BoundFramebuffer();
    d->BindFramebuffer(g.resolveFbo.id);
    glReadPixels(0, 0, g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE, img.Data());
    d->BindFramebuffer(previous);
    // Blending can leave any alpha in the target, but the returned picture is meant to be opaque.
    for (Color32& p : img.Pixels()) p.a = 255;
    return img;
}

}  // namespace engine
