#pragma once
// A render target. Its CPU image is authoritative: CPU drawing (Graphics::Blit,
// painting) edits it and uploads the dirty part, and reading it back is a
// copy, so read-back is cheap and works headless. When a camera draws into it
// on the GPU, the next CPU read waits for that picture and copies it down.
#include <memory>

#include "engine/render/texture.h"

namespace engine {

class RenderTexture : public Texture {
  public:
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;

    int DepthBits() const { return depthBits_; }
    const Image& GetImage() const override;
    // Writable pixels; `rect` is marked for upload.
    Image& EditImage(const RectInt& rect);
    Image& EditImage() { return EditImage(image_.Bounds()); }
    void Clear(const Color& color);
    void Resize(int width, int height);

    // Targets used for a moment (measurements, resampling). Released targets
    // are kept for reuse; their content is cleared when handed out again.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    static size_t PooledTemporaryCount();

    // The target that CPU reads (Texture2D::ReadPixels) copy from; null is the screen.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* texture);

    // Engine use: the framebuffer of this target on the current device (made on
    // first use) and the mark that the GPU now holds a newer picture.
    unsigned PrepareFramebuffer();
    void MarkGpuWritten() { gpuNewer_ = true; }

  protected:
    void BeforeCpuRead() const override;

  private:
    int depthBits_ = 24;
    GpuHandle framebuffer_;
    GpuHandle depthBuffer_;
    mutable bool gpuNewer_ = false;
};

}  // namespace engine
