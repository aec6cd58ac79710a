// When a frame keeps the last picture on screen instead of drawing: while its
// pictures decode or upload, and while new draw states are built out of sight.
#include <chrono>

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
    // The last frame stays on screen; before there was one, the clear colour.
    stats_.held = true;
    // The quads queued for this frame will not be drawn, so they are dropped rather than left to
    // pile up under the next frame's.
    overlay_.Clear();
    if (!frameDrawn_ || !targetsKept) {
        GlDevice::Current()->BindFramebuffer(gpu_->resolveFbo.id);
        glViewport(0, 0, w, h);
        const Color& c = settings.screenClearColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    PresentFrame(w, h);
}

// True the first time a key is seen. The key is recorded at once, so a pass cut short by its
// deadline does not repeat that draw in the next frame.
bool Renderer::IsNewDrawState(WarmUp& warm, uint64_t key) {
    if (!warmDraws_.insert(key).second) return false;
    warm.drewOne = true;
    ++stats_.warmUpDraws;
    return true;
}

// Returns true when the frame should be held. Unlike HoldForPictures it only counts the hold and
// leaves presenting the last picture to the caller. A negative time setting turns warming up off;
// 0 still lets one new state through per pass, because OutOfTime needs drewOne.
bool Renderer::WarmUpNewDrawStates(const std::vector<Camera*>& cams, int w, int h) {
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
    bool newOverlay = false;
    const Texture* last = nullptr;
    for (const Quad2D& q : overlay_.Quads()) {
        // Neighbouring quads often share a texture, so a repeat skips the lookup. The test for
        // null keeps a first quad without a texture from being taken for a repeat, as last starts
        // out null.
        if (q.texture.get() == last && last) continue;
        last = q.texture.get();
        if (!warmDraws_.contains(OverlayDrawStateKey(last))) {
            newOverlay = true;
            break;
        }
    }
    if (newMaterials_.empty() && !newOverlay) return false;

    const auto start = std::chrono::steady_clock::now();
    WarmUp warm;
    warm.deadline =
        start +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double, std::milli>(settings.newDrawStateMillisecondsPerFrame));
    const bool mayHold = heldFrames_ < settings.maxFramesHeldForPictures;
    // With no holds left, the pass gets no deadline and builds everything now.
    if (!mayHold) warm.deadline = std::chrono::steady_clock::time_point::max();
    bool finished = true;
    for (Camera* cam : cams) {
        // Targets of cameras keep what they drew; only the frame is safe to touch.
        if (!cam->IsActiveAndEnabled() || cam->targetTexture) continue;
        if (!DrawCamera(*cam, gpu_->SceneFbo(), w, h, &warm)) {
            finished = false;
            break;
        }
    }
    if (finished && newOverlay) finished = DrawOverlay(w, h, &warm);
    GlDevice::Current()->SetScissor(false);
    GlDevice::Current()->ForgetState();
    SetConstantAttributes();
    // Materials count as warm only after a complete pass. After a partial one they are collected
    // again next frame, and warmDraws_ tells which of their draws are already done.
    if (finished)
        for (uint64_t key : newMaterials_) warmMaterials_.insert(key);
    // A finished pass can still hold the frame: with 4 ms allowed and a last draw ending at 9 ms,
    // the time is already spent, so drawing waits for the next frame.
    if (mayHold && (!finished || warm.OutOfTime())) {
        ++heldFrames_;
        return true;
    }
    return false;
}

}  // namespace engine
