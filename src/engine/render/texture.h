#pragma once
// Textures keep their pixels on the CPU (the authoritative copy) and a lazy
// GPU copy. Edits mark a dirty rectangle; only that rectangle uploads before
// the next draw that uses the texture. Everything but drawing works headless.
//
// A picture loaded from the asset store is decoded only when its pixels are
// first needed (a draw, a pixel read or an edit); its size comes from the
// file's header, so layout never waits for a decode. With a graphics device
// the decode starts at once on a worker thread, ready for the first draw.
// Once drawn, such a picture lets go of its CPU pixels (the GPU copy is what
// draws; on a phone both share the same memory) unless it was loaded to keep
// them: a later CPU read decodes the file again and keeps them from then on.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/image.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Clamp, Repeat, Mirror };

class GlDevice;
class RenderTexture;

class Texture {
  public:
    Texture();
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    int Width() const;
    int Height() const;
    // False for a loaded picture whose pixels have not been decoded yet.
    bool IsDecoded() const { return !pending_; }
    // True while a background thread is still decoding the pixels.
    bool IsDecoding() const;
    // Memory the texture keeps on the CPU: its pixels, or a picture's file
    // bytes until it is decoded.
    size_t MemoryBytes() const;
    // Memory of its GPU copy (0 without one).
    size_t GpuBytes() const { return gpu_.IsLive() ? FirstUploadBytes() : 0; }
    bool HasMipMaps() const { return mipmaps_; }
    // Memory of every texture's GPU copy in the process (for the memory log).
    static size_t AllGpuBytes();
    // Whether the CPU pixels are held now (false while a loaded picture's are
    // still to be decoded, or were let go after the upload).
    bool HasCpuPixels() const { return !pending_ && !dropped_; }
    // Whether the CPU pixels stay after the upload: always, but for a picture
    // loaded without keepPixels that nothing has read or edited since.
    bool KeepsPixels() const { return keepPixels_; }
    uint64_t GetInstanceId() const { return id_; }

    // The CPU pixels (bottom row first). A render texture that a camera drew
    // into on the GPU is read back first.
    virtual const Image& GetImage() const { return Pixels(); }
    // Whole-texture colour reads, row after row from the bottom, channels k / 255.
    std::vector<Color> GetPixels() const;
    std::vector<Color32> GetPixels32() const;
    Color GetPixel(int x, int y) const;
    // Bilinear sample at (u, v) in 0..1, clamped or wrapped by wrapMode.
    Color GetPixelBilinear(float u, float v) const;

    // GPU side (engine use): uploads what is dirty and returns the GL name, or
    // 0 without a graphics device.
    unsigned PrepareGpu();
    // Pixels waiting for upload (empty when the GPU copy is current).
    RectInt DirtyRect() const { return dirty_; }
    // True while the texture has no GPU copy of its current size yet (its
    // first upload, or one after a resize or a lost device).
    bool NeedsFirstUpload() const;
    // Bytes that first upload sends (the pixels and, with mip maps, the chain).
    size_t FirstUploadBytes() const;
    // Bytes uploaded by the last PrepareGpu that did any work (for measurements).
    size_t LastUploadBytes() const { return lastUploadBytes_; }

  protected:
    // A picture file waiting to be decoded (see Texture2D::Load).
    struct PendingPicture;
    // The CPU pixels, decoded first if they are still pending.
    Image& Pixels() const;
    // Marks pixels changed on the CPU.
    void MarkDirty(const RectInt& rect);
    void MarkAllDirty() { MarkDirty(Pixels().Bounds()); }
    virtual void BeforeCpuRead() const {}

    Image image_;
    bool mipmaps_ = false;
    RectInt dirty_{};
    GpuHandle gpu_;
    int gpuWidth_ = 0, gpuHeight_ = 0;
    int appliedFilter_ = -1, appliedWrap_ = -1;  // sampling set on the GPU copy
    size_t lastUploadBytes_ = 0;
    size_t countedGpuBytes_ = 0;  // this copy's share of AllGpuBytes
    std::unique_ptr<PendingPicture> pending_;
    // A loaded picture's file, to decode it again after its pixels were let go.
    std::unique_ptr<PendingPicture> origin_;
    bool keepPixels_ = true;
    bool dropped_ = false;
    // Levels 1.. of the mip chain made with the decode (off the main thread),
    // uploaded with the pixels instead of having the GPU make them.
    std::vector<Image> mipChain_;

  private:
    void FinishDecode();
    void DecodeAgain();
    void ApplySampling(GlDevice& device);
    void ReleaseGpu();
    uint64_t id_ = NextId();
    static uint64_t NextId();
};

class Texture2D : public Texture {
  public:
    Texture2D(int width, int height, bool mipChain = false);
    explicit Texture2D(Image image, bool mipChain = false);

    // A picture from the asset store ("Textures/Emoji/Smile"), kept in the
    // shared AssetCache, so every copy of a template and every scene load gets
    // the same texture without decoding it again. Null (and a warning) when it
    // is missing or its header is unreadable; pixels are decoded on first use.
    // The texture is shared: to paint on a picture, paint on a copy
    // (std::make_shared<Texture2D>(loaded->GetImage(), true)).
    // A picture with a copy in the current language (engine::Language) gives
    // that copy. `keepPixels`: the game reads this picture's pixels (paints
    // from it, measures with it), so they stay on the CPU after the upload;
    // one load asking for it is enough.
    static std::shared_ptr<Texture2D> Load(std::string_view assetPath, bool keepPixels = false);
    // Shared 1×1 textures and a soft round particle.
    static std::shared_ptr<Texture2D> White();
    static std::shared_ptr<Texture2D> Black();
    static std::shared_ptr<Texture2D> FlatNormal();
    static std::shared_ptr<Texture2D> SoftCircle();

    void SetPixel(int x, int y, const Color& color);
    void SetPixels(const std::vector<Color>& colors);  // whole texture, row after row
    void SetPixels32(const std::vector<Color32>& colors);
    void SetPixels(const RectInt& rect, const std::vector<Color>& colors);
    void SetImage(const Image& image);  // same or new size
    // Direct pixel access: the caller edits the returned image inside `rect`,
    // which is marked for upload.
    Image& EditImage(const RectInt& rect);
    Image& EditImage() { return EditImage(Pixels().Bounds()); }
    void Resize(int width, int height);  // content cleared to transparent
    // Uploads now when a graphics device is present (edits upload lazily anyway).
    void Apply();
    // Copies `source` of the active render target to (destX, destY) of this texture.
    void ReadPixels(const RectInt& source, int destX, int destY);
};

}  // namespace engine
