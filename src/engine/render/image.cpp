/*
 * Fills, copies, scales and mirrors 8-bit RGBA images on the CPU and moves them to and from
 * picture files. Region copies clip their rectangles first and then move whole rows with memcpy;
 * scaling reads through SampleBilinear, which leans on edge clamping. The loaders check the size
 * in the header, decode to four channels and copy the rows in reverse into the image's own
 * storage, while the PNG writers walk the rows backwards without a copy. The one piece of shared
 * state is an atomic decode counter.
 */
#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/log/log.h"

namespace engine {

namespace {
// Relaxed order is enough, because no other data is published through this count.
std::atomic<uint64_t> g_decodes{0};
}  // namespace

uint64_t Image::DecodeCount() {
    return g_decodes.load(std::memory_order_relaxed);
}

std::optional<Image::Size> Image::ReadSize(std::span<const uint8_t> fileBytes) {
    Size size;
    int channels = 0;
    if (!stbi_info_from_memory(fileBytes.data(), static_cast<int>(fileBytes.size()), &size.width,
                               &size.height, &channels) ||
        size.width <= 0 || size.height <= 0)
        return std::nullopt;
    return size;
}

Image::Image(int width, int height, Color32 fill) {
    Resize(width, height, fill);
}

void Image::Resize(int width, int height, Color32 fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // The cast makes the product size_t, so large sides do not overflow int.
    pixels_.assign(static_cast<size_t>(width_) * height_, fill);
}

// The image must not be empty: a width of 0 would make the upper bound -1, below the lower one,
// which std::clamp does not allow. SampleBilinear checks this before it calls.
Color32 Image::AtClamped(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return At(x, y);
}

Color Image::SampleBilinear(float u, float v) const {
    if (IsEmpty()) return Color::Clear();
    // Pixel centres lie at half coordinates, hence the -0.5. At width 4, u = 0.5 gives fx = 1.5,
    // so x0 = 1 and tx = 0.5: columns 1 and 2 in equal parts.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    // floor, not a bare cast, because a cast rounds towards zero. At the left edge fx = -0.25 must
    // give x0 = -1 and tx = 0.75; both columns then clamp to 0.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto c = [&](int x, int y) { return AtClamped(x, y); };
    Color32 p00 = c(x0, y0), p10 = c(x0 + 1, y0), p01 = c(x0, y0 + 1), p11 = c(x0 + 1, y0 + 1);
    auto mix = [&](uint8_t a, uint8_t b, uint8_t cc, uint8_t d) {
        float top = a + (b - a) * tx, bottom = cc + (d - cc) * tx;
        return (top + (bottom - top) * ty) / 255.0f;
    };
    return {mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g),
            mix(p00.b, p10.b, p01.b, p11.b), mix(p00.a, p10.a, p01.a, p11.a)};
}

void Image::Fill(Color32 color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
}

void Image::FillRect(const RectInt& rect, Color32 color) {
    RectInt r = RectInt::Intersect(rect, Bounds());
    for (int y = r.y; y < r.YMax(); ++y) std::fill_n(&At(r.x, y), r.width, color);
}

void Image::Blit(const Image& src, int dstX, int dstY) {
    Blit(src, src.Bounds(), dstX, dstY);
}

void Image::Blit(const Image& src, const RectInt& srcRect, int dstX, int dstY) {
    // Trimming the source at its left or bottom moves the target by the same amount, so the
    // remaining pixels land where they would have without the trim.
    RectInt s = RectInt::Intersect(srcRect, src.Bounds());
    // Clip against the destination.
    RectInt d = RectInt::Intersect(
        {dstX + (s.x - srcRect.x), dstY + (s.y - srcRect.y), s.width, s.height}, Bounds());
    if (d.IsEmpty()) return;
    // What the target's edge cuts off is skipped in the source too. With srcRect.x = -2, width 5
    // and dstX = -3, the source clips to x 0, width 3, and would land at -1; the target keeps x 0,
    // width 2, so sx = 0 + (0 - -1) = 1.
    int sx = s.x + (d.x - (dstX + (s.x - srcRect.x)));
    int sy = s.y + (d.y - (dstY + (s.y - srcRect.y)));
    for (int row = 0; row < d.height; ++row)
        std::memcpy(&At(d.x, d.y + row),
                    src.Data() + static_cast<size_t>(sy + row) * src.Width() + sx,
                    sizeof(Color32) * d.width);
}

Image Image::Scaled(int width, int height) const {
    Image out(width, height);
    // An empty source gives a transparent image of the requested size; a size of zero or less
    // gives an empty one.
    if (IsEmpty() || out.IsEmpty()) return out;
    if (width == width_ && height == height_) return *this;
    for (int y = 0; y < height; ++y) {
        // Sampling at output pixel centres keeps the picture from shifting. From width 4 to 2, x =
        // 0 gives u = 0.25 and fx = 0.5, an even mix of columns 0 and 1.
        float v = (y + 0.5f) / height;
        for (int x = 0; x < width; ++x) {
            float u = (x + 0.5f) / width;
            out.At(x, y) = Color32::From(SampleBilinear(u, v));
        }
    }
    return out;
}

// The result is smaller than `rect` where that reaches outside the image.
Image Image::Sub(const RectInt& rect) const {
    RectInt r = RectInt::Intersect(rect, Bounds());
    Image out(r.width, r.height);
    out.Blit(*this, r, 0, 0);
    return out;
}

Image Image::HalfSize() const {
    // Odd sides round down: width 5 becomes 2, and column 4 goes into no mean. An empty image
    // gives one transparent pixel.
    Image out(std::max(1, width_ / 2), std::max(1, height_ / 2));
    if (IsEmpty()) return out;
    for (int y = 0; y < out.height_; ++y) {
        // The clamp matters when a side is 1: both indices become 0 and the single row or column
        // counts twice.
        const int y0 = std::min(2 * y, height_ - 1), y1 = std::min(2 * y + 1, height_ - 1);
        for (int x = 0; x < out.width_; ++x) {
            const int x0 = std::min(2 * x, width_ - 1), x1 = std::min(2 * x + 1, width_ - 1);
            const Color32 a = At(x0, y0), b = At(x1, y0), c = At(x0, y1), d = At(x1, y1);
            auto mean = [](int p, int q, int r, int t) {
                // The sum is made in int, so it cannot overflow a byte, and the + 2 rounds to
                // nearest: 1, 1, 2, 2 gives (6 + 2) / 4 = 2.
                return static_cast<uint8_t>((p + q + r + t + 2) / 4);
            };
            out.At(x, y) = {mean(a.r, b.r, c.r, d.r), mean(a.g, b.g, c.g, d.g),
                            mean(a.b, b.b, c.b, d.b), mean(a.a, b.a, c.a, d.a)};
        }
    }
    return out;
}

Image Image::FlippedVertically() const {
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y)
        std::memcpy(&out.At(0, height_ - 1 - y), Data() + static_cast<size_t>(y) * width_,
                    sizeof(Color32) * width_);
    return out;
}

namespace {
// Pictures larger than this are refused before decoding: a damaged header can
// claim gigapixels in a few bytes, and the decoder would allocate them.
constexpr int64_t MAX_PICTURE_SIDE = 16384;
constexpr int64_t MAX_PICTURE_PIXELS = 64 << 20;

// Both limits are needed: 16384 x 16384 passes the side test but has four times the allowed
// 67,108,864 pixels, while 16384 x 4096 just fits. The product is taken in 64 bits to avoid
// overflow.
bool TooLarge(int w, int h) {
    return w > MAX_PICTURE_SIDE || h > MAX_PICTURE_SIDE ||
           static_cast<int64_t>(w) * h > MAX_PICTURE_PIXELS;
}
}  // namespace

std::optional<Image> Image::Decode(std::span<const uint8_t> fileBytes) {
    // Counted before the checks, so refused and unreadable pictures add to the count too.
    g_decodes.fetch_add(1, std::memory_order_relaxed);
    int w = 0, h = 0, n = 0;
    if (stbi_info_from_memory(fileBytes.data(), static_cast<int>(fileBytes.size()), &w, &h, &n) &&
        TooLarge(w, h)) {
        Log::Warning("Picture refused: it claims " + std::to_string(w) + " x " + std::to_string(h) +
                     " pixels");
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file holds, which the row copies below depend on; n
    // still receives the file's own channel count.
    stbi_uc* data =
        stbi_load_from_memory(fileBytes.data(), static_cast<int>(fileBytes.size()), &w, &h, &n, 4);
    if (!data) return std::nullopt;
    Image img(w, h);
    // Files store the top row first.
    for (int y = 0; y < h; ++y)
        std::memcpy(&img.At(0, h - 1 - y), data + static_cast<size_t>(y) * w * 4,
                    static_cast<size_t>(w) * 4);
    stbi_image_free(data);
    return img;
}

// Follows the same steps as Decode, with stb_image reading the file itself.
std::optional<Image> Image::LoadFile(const std::filesystem::path& path) {
    g_decodes.fetch_add(1, std::memory_order_relaxed);
    int w = 0, h = 0, n = 0;
    if (stbi_info(path.string().c_str(), &w, &h, &n) && TooLarge(w, h)) {
        Log::Warning("Picture refused: " + path.string() + " claims " + std::to_string(w) + " x " +
                     std::to_string(h) + " pixels");
        return std::nullopt;
    }
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data) return std::nullopt;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&img.At(0, h - 1 - y), data + static_cast<size_t>(y) * w * 4,
                    static_cast<size_t>(w) * 4);
    stbi_image_free(data);
    return img;
}

bool Image::SavePng(const std::filesystem::path& path) const {
    if (IsEmpty()) return false;
    // Bottom-up rows: start at the last row and step backwards.
    const uint8_t* last = Bytes() + static_cast<size_t>(height_ - 1) * width_ * 4;
    // The negative stride writes the top row first. For 2 x 3 pixels `last` is at byte 16, and
    // steps of -8 reach bytes 8 and 0.
    return stbi_write_png(path.string().c_str(), width_, height_, 4, last, -width_ * 4) != 0;
}

std::vector<uint8_t> Image::EncodePng() const {
    std::vector<uint8_t> out;
    if (IsEmpty()) return out;
    const uint8_t* last = Bytes() + static_cast<size_t>(height_ - 1) * width_ * 4;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            auto* p = static_cast<uint8_t*>(data);
            // Appending keeps the output right however many pieces the encoder delivers.
            v->insert(v->end(), p, p + size);
        },
        &out, width_, height_, 4, last, -width_ * 4);
    return out;
}

}  // namespace engine
