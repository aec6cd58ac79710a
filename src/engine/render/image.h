#pragma once
// A CPU image of 8-bit RGBA pixels. Row 0 is the BOTTOM row, so pixel (x, y)
// sits at texture coordinate ((x + 0.5) / width, (y + 0.5) / height) and the
// rows upload to the GPU as they are. Files (PNG) are flipped on load and save.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/rect.h"

namespace engine {

class Image {
  public:
    Image() = default;
    Image(int width, int height, Color32 fill = {0, 0, 0, 0});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }
    RectInt Bounds() const { return {0, 0, width_, height_}; }

    Color32* Data() { return pixels_.data(); }
    const Color32* Data() const { return pixels_.data(); }
    std::span<Color32> Pixels() { return pixels_; }
    std::span<const Color32> Pixels() const { return pixels_; }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }

    Color32 At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    Color32& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Clamped to the edge for coordinates outside the image.
    Color32 AtClamped(int x, int y) const;
    // Bilinear sample at texture coordinate (u, v), clamped to the edges.
    Color SampleBilinear(float u, float v) const;

    void Resize(int width, int height, Color32 fill = {0, 0, 0, 0});  // drops the content
    void Fill(Color32 color);
    void FillRect(const RectInt& rect, Color32 color);
    // Copies `src` (whole) to (dstX, dstY), clipped to this image.
    void Blit(const Image& src, int dstX, int dstY);
    // Copies a region of `src`.
    void Blit(const Image& src, const RectInt& srcRect, int dstX, int dstY);
    // A copy of this image scaled to the given size (bilinear).
    Image Scaled(int width, int height) const;
    Image Sub(const RectInt& rect) const;
    // The next level of a mip chain: half the size (at least 1 × 1), each
    // pixel the mean of the 2 × 2 it covers.
    Image HalfSize() const;
    Image FlippedVertically() const;

    // PNG, JPEG, ... through stb_image; empty on failure.
    static std::optional<Image> Decode(std::span<const uint8_t> fileBytes);
    // The size a picture file says it has, read from its header alone
    // (nothing is decoded); empty when the bytes are no picture stb_image reads.
    struct Size {
        int width = 0, height = 0;
    };
    static std::optional<Size> ReadSize(std::span<const uint8_t> fileBytes);
    // Pictures decoded from files so far, by any thread (for tests and measurements).
    static uint64_t DecodeCount();
    static std::optional<Image> LoadFile(const std::filesystem::path& path);
    bool SavePng(const std::filesystem::path& path) const;
    std::vector<uint8_t> EncodePng() const;

    bool operator==(const Image&) const = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace engine
