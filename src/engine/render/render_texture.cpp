/*
 * Keeps one picture in two places, a CPU image and a GPU framebuffer, and copies it across when
 * the side about to be used is behind. CPU edits mark pixels dirty, and PrepareFramebuffer gets
 * the texture ready before handing out the framebuffer; MarkGpuWritten raises gpuNewer_, which
 * makes the next CPU access read the pixels back. The active target and the pool of released
 * temporaries are shared by all render textures.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/gl_device.h"

namespace engine {

namespace {
RenderTexture* g_active = nullptr;
constexpr size_t MAX_POOLED = 8;
std::vector<std::shared_ptr<RenderTexture>>& Pool() {
    static std::vector<std::shared_ptr<RenderTexture>> pool;
    return pool;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) {
    image_.Resize(width, height, {0, 0, 0, 0});
    MarkAllDirty();
}

RenderTexture::~RenderTexture() {
    // Active() hands out a raw pointer, so it must not outlive its target.
    if (g_active == this) g_active = nullptr;
    GlDevice::DeleteFramebuffer(framebuffer_);
    GlDevice::DeleteRenderbuffer(depthBuffer_);
}

const Image& RenderTexture::GetImage() const {
    BeforeCpuRead();
    return image_;
}

Image& RenderTexture::EditImage(const RectInt& rect) {
    BeforeCpuRead();
    // The rectangle is marked before the caller writes, so the writing has to be finished before
    // the next upload. Pixels outside it survive because the GPU's picture was fetched first.
    MarkDirty(rect);
    return image_;
}

void RenderTexture::Clear(const Color& color) {
    // Nothing of the GPU's picture survives a fill, so the read-back is skipped.
    gpuNewer_ = false;
    image_.Fill(Color32::From(color));
    MarkAllDirty();
}

void RenderTexture::Resize(int width, int height) {
    gpuNewer_ = false;
    image_.Resize(width, height);
    MarkAllDirty();
    // The depth buffer was allocated at the old size; PrepareFramebuffer makes both again at the
    // new one.
    GlDevice::DeleteFramebuffer(framebuffer_);
    GlDevice::DeleteRenderbuffer(depthBuffer_);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
    auto& pool = Pool();
    for (size_t i = 0; i < pool.size(); ++i) {
        auto& rt = pool[i];
        if (rt->Width() == width && rt->Height() == height && rt->DepthBits() == depthBits) {
            // rt refers to a slot of the vector, so a copy must hold the target before erase
            // shifts the slots.
            auto out = rt;
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
            out->Clear(Color::Clear());
            return out;
        }
    }
    auto rt = std::make_shared<RenderTexture>(width, height, depthBits);
    rt->name = "TempBuffer";
    return rt;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return;
    if (g_active == texture.get()) g_active = nullptr;
    auto& pool = Pool();
    // A target pooled twice could be handed to two callers at once.
    if (std::find(pool.begin(), pool.end(), texture) != pool.end()) return;
    pool.push_back(texture);
    // The oldest released targets go first.
    if (pool.size() > MAX_POOLED) pool.erase(pool.begin());
}

size_t RenderTexture::PooledTemporaryCount() {
    return Pool().size();
}

RenderTexture* RenderTexture::Active() {
    return g_active;
}
void RenderTexture::SetActive(RenderTexture* texture) {
    g_active = texture;
}

unsigned RenderTexture::PrepareFramebuffer() {
    GlDevice* device = GlDevice::Current();
    if (!device) return 0;
    GLuint tex = PrepareGpu();
    if (!tex) return 0;
    if (framebuffer_.IsLive()) return framebuffer_.id;
    glGenFramebuffers(1, &framebuffer_.id);
    framebuffer_.device = device->Generation();
    device->BindFramebuffer(framebuffer_.id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    // The depth value acts as a switch: 16 and 24 both give a 24-bit buffer, 0 gives none.
    if (depthBits_ > 0) {
        glGenRenderbuffers(1, &depthBuffer_.id);
        depthBuffer_.device = device->Generation();
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_.id);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Width(), Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer_.id);
    }
    const uint64_t layout = GlDevice::FramebufferLayout(
        GL_RGBA8, true, depthBits_ > 0 ? GL_DEPTH_COMPONENT24 : GL_NONE, 0);
    if (!device->FramebufferComplete(layout)) {
        Log::Error("Render texture framebuffer is incomplete: " + name);
        device->BindFramebuffer(0);
        GlDevice::DeleteFramebuffer(framebuffer_);
        GlDevice::DeleteRenderbuffer(depthBuffer_);
        return 0;
    }
    return framebuffer_.id;
}

void RenderTexture::BeforeCpuRead() const {
    if (!gpuNewer_) return;
    // Lowered before the checks: if the device or framebuffer is gone, the CPU image keeps its
    // former pixels and no later read tries again.
    gpuNewer_ = false;
    GlDevice* device = GlDevice::Current();
    if (!device || !framebuffer_.IsLive()) return;
    GLuint previous = device->BoundFramebuffer();
    device->BindFramebuffer(framebuffer_.id);
    auto& self = const_cast<RenderTexture&>(*this);
    glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, self.image_.Data());
    device->BindFramebuffer(previous);
}

}  // namespace engine
