// When a frame keeps the last picture on screen instead of drawing: while its
// pictures decode or upload (and, renderer_warm_up.cpp, while new draw
// states are built out of sight).
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_state_key.h"
#include "engine/render/gl_device.h"
#include "engine/render/material.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_gpu.h"
#include "engine/render/texture.h"

namespace engine {

using renderer_internal::SetConstantAttributes;

// Calls fn for the 2D textures set on the materials of active renderers and for those of the
// queued overlay quads. A picture shared by several materials or quads is visited once per use, so
// fn must cope with seeing it again.
void Renderer::ForEachPicture(const std::function<void(Texture2D&)>& fn) const {
    // Render targets are left to their cameras.
    auto visit = [&](const std::shared_ptr<Texture>& t) {
        // The cast gives null for an empty pointer as well as for other kinds of texture, so quads
        // without a texture are skipped here too.
        if (auto* picture = dynamic_cast<Texture2D*>(t.get())) fn(*picture);
    };
    for (RenderComponent* rc : renderers_) {
        if (!rc->IsActiveAndEnabled()) continue;
        for (const auto& material : rc->sharedMaterials) {
            if (!material) continue;
            for (const auto& p : material->SetProperties())
                if (auto* t = std::get_if<std::shared_ptr<Texture>>(&p.value)) visit(*t);
        }
    }
    for (const Quad2D& q : overlay_.Quads()) visit(q.texture);
}

// Gives queued decodes their time slice, then uploads what is ready. Returns true while a picture
// is still decoding or was put off to a later frame, which is what makes HoldForPictures hold.
bool Renderer::UploadPicturesWithinBudget() {
    PictureJob::DecodeQueued(settings.pictureDecodeMsPerFrame);
    const size_t budget = settings.pictureUploadBytesPerFrame;
    size_t spent = 0;
    bool left = false;
    ForEachPicture([&](Texture2D& t) {
        if (t.IsDecoding()) {
            left = true;
            return;
        }
        if (!t.NeedsFirstUpload()) return;
        const size_t bytes = t.FirstUploadBytes();
        // A budget of 0 means no limit. The first upload of a frame goes through whatever its
        // size, or a picture larger than the budget would wait forever. With a budget of 4 MB and
        // 3 MB spent, a 2 MB picture waits, but a 1 MB one visited later still goes up.
        if (budget > 0 && spent > 0 && spent + bytes > budget) {
            left = true;
            return;
        }
        t.PrepareGpu();
        spent += bytes;
    });
    return left;
}

// Once heldFrames_ reaches the limit, the && skips the budgeted upload and the frame is not held.
// WarmUpNewDrawStates counts its holds in the same heldFrames_, so both share one limit.
bool Renderer::HoldForPictures(int w, int h, bool targetsKept) {
    // Decoded pictures go up a budget a frame while the rest still decode.
    const bool waiting =
        heldFrames_ < settings.maxFramesHeldForPictures && UploadPicturesWithinBudget();
    if (!waiting) return false;
    ++heldFrames_;
    HoldLastFrame(w, h, targetsKept);
    return true;
}

void Renderer::HoldLastFrame(int w, int h, bool targetsKept) {
    // The last frame stays on screen: nothing is drawn into the window and it
    // is not shown again (the platform skips the swap). Before there was a
    // frame (or after the window changed size), the clear colour.
    stats_.held = true;
    overlay_.Clear();
    if (frameDrawn_ && targetsKept) return;
    GlDevice& d = *GlDevice::Current();
    World& world = World::Current();
    const Color& c = settings.screenClearColor;
    glClearColor(c.r, c.g, c.b, 1);
    d.SetScissor(false);
    for (unsigned fbo : {gpu_->resolveFbo.id, presentFramebuffer}) {
        d.BindFramebuffer(fbo);
        glViewport(0, 0, fbo == presentFramebuffer && presentWidth > 0 ? presentWidth : w,
                   fbo == presentFramebuffer && presentHeight > 0 ? presentHeight : h);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    (void)world;
    gpu_->resolved = true;
    stats_.presented = true;
}

}  // namespace engine
