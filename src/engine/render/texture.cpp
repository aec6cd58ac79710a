#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>

#include "engine/assets/asset_cache.h"
#include "engine/assets/assets.h"
#include "engine/assets/language.h"
#include "engine/core/frame_parts.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/gl_device.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};
std::atomic<size_t> g_gpuBytes{0};

GLint GlFilterMin(FilterMode f, bool mips) {
    if (f == FilterMode::Point) return mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (!mips) return GL_LINEAR;
    return f == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}
GLint GlWrap(TextureWrapMode w) {
    switch (w) {
        case TextureWrapMode::Repeat:
            return GL_REPEAT;
        case TextureWrapMode::Mirror:
            return GL_MIRRORED_REPEAT;
        default:
            return GL_CLAMP_TO_EDGE;
    }
}
// Enough of a picture file to read its size from (PNG needs 24 bytes).
constexpr size_t HEADER_BYTES = 4096;

float Wrap01(float t, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return std::clamp(t, 0.0f, 1.0f);
    float f = t - std::floor(t);
    if (mode == TextureWrapMode::Mirror && static_cast<int>(std::floor(t)) % 2 != 0) f = 1.0f - f;
    return f;
}
}  // namespace

struct Texture::PendingPicture {
    int width = 0;
    int height = 0;
    std::string source;  // the asset path, for messages
    std::filesystem::path file;
    std::shared_ptr<PictureJob> decoding;  // set when queued for the background threads
};

uint64_t Texture::NextId() {
    return g_nextTextureId++;
}

Texture::Texture() = default;

Texture::~Texture() {
    ReleaseGpu();
}

void Texture::ReleaseGpu() {
    GlDevice::DeleteTexture(gpu_);
    g_gpuBytes -= countedGpuBytes_;
    countedGpuBytes_ = 0;
}

size_t Texture::AllGpuBytes() {
    return g_gpuBytes;
}

int Texture::Width() const {
    return pending_ ? pending_->width : dropped_ ? origin_->width : image_.Width();
}

int Texture::Height() const {
    return pending_ ? pending_->height : dropped_ ? origin_->height : image_.Height();
}

bool Texture::IsDecoding() const {
    return pending_ && pending_->decoding && !pending_->decoding->IsDone();
}

size_t Texture::MemoryBytes() const {
    if (pending_) return 0;  // only the file's name and size so far
    size_t bytes = image_.Pixels().size_bytes();
    for (const Image& m : mipChain_) bytes += m.Pixels().size_bytes();
    return bytes;
}

Image& Texture::Pixels() const {
    // Every texture is made non-const (shared_ptr to a new object); decoding
    // on first read is the one change a const read makes.
    auto* self = const_cast<Texture*>(this);
    if (pending_) {
        self->FinishDecode();
    } else if (dropped_) {
        // Read on the CPU after all: kept from now on.
        self->DecodeAgain();
        self->keepPixels_ = true;
    }
    return self->image_;
}

void Texture::DecodeAgain() {
    DecodedPicture decoded = DecodePicture(origin_->file, false);
    dropped_ = false;
    if (!decoded.image || decoded.image->Width() != origin_->width ||
        decoded.image->Height() != origin_->height) {
        Log::Warning("Texture could not be decoded: " + origin_->source);
        image_ = Image(origin_->width, origin_->height);
        MarkAllDirty();
        return;
    }
    image_ = std::move(*decoded.image);  // the same pixels as on the GPU
}

void Texture::FinishDecode() {
    std::unique_ptr<PendingPicture> p = std::move(pending_);
    DecodedPicture decoded = p->decoding ? p->decoding->Take() : DecodePicture(p->file, false);
    if (!decoded.image || decoded.image->Width() != p->width ||
        decoded.image->Height() != p->height) {
        Log::Warning("Texture could not be decoded: " + p->source);
        decoded = {Image(p->width, p->height), {}};
    }
    image_ = std::move(*decoded.image);
    dirty_ = image_.Bounds();
    mipChain_ = std::move(decoded.mipChain);
}

std::vector<Color> Texture::GetPixels() const {
    const Image& img = GetImage();
    std::vector<Color> out;
    out.reserve(img.Pixels().size());
    for (const Color32& p : img.Pixels()) out.push_back(p.ToColor());
    return out;
}

std::vector<Color32> Texture::GetPixels32() const {
    const Image& img = GetImage();
    return {img.Pixels().begin(), img.Pixels().end()};
}

Color Texture::GetPixel(int x, int y) const {
    const Image& img = GetImage();
    if (img.IsEmpty()) return Color::Clear();
    return img.AtClamped(x, y).ToColor();
}

Color Texture::GetPixelBilinear(float u, float v) const {
    return GetImage().SampleBilinear(Wrap01(u, wrapMode), Wrap01(v, wrapMode));
}

bool Texture::NeedsFirstUpload() const {
    return !gpu_.IsLive() || gpuWidth_ != Width() || gpuHeight_ != Height();
}

size_t Texture::FirstUploadBytes() const {
    const size_t base = static_cast<size_t>(Width()) * Height() * 4;
    return mipmaps_ ? base + base / 3 : base;
}

void Texture::MarkDirty(const RectInt& rect) {
    keepPixels_ = true;  // edited: no longer the picture's file
    mipChain_.clear();   // made from the pixels as they were
    dirty_ = RectInt::Union(dirty_, RectInt::Intersect(rect, Pixels().Bounds()));
}

unsigned Texture::PrepareGpu() {
    FramePart part("picture upload");
    GlDevice* device = GlDevice::Current();
    if (!device) return 0;
    if (dropped_) {
        if (!NeedsFirstUpload()) {
            ApplySampling(*device);
            return gpu_.id;
        }
        DecodeAgain();  // the device was lost: upload the file's pixels again
    }
    const Image& image = Pixels();
    if (image.IsEmpty()) return 0;
    const int w = image.Width(), h = image.Height();
    if (!gpu_.IsLive() || gpuWidth_ != w || gpuHeight_ != h) {
        ReleaseGpu();
        glGenTextures(1, &gpu_.id);
        gpu_.device = device->Generation();
        appliedFilter_ = appliedWrap_ = -1;
        device->BindTexture(GlDevice::UPLOAD_UNIT, gpu_.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.Bytes());
        gpuWidth_ = w;
        gpuHeight_ = h;
        lastUploadBytes_ = static_cast<size_t>(w) * h * 4;
        dirty_ = {};
        if (mipmaps_ && mipChain_.empty()) {
            // Made here rather than by the GPU: on a software renderer the
            // first glGenerateMipmap costs tens of milliseconds.
            const Image* level = &image;
            while (level->Width() > 1 || level->Height() > 1) {
                mipChain_.push_back(level->HalfSize());
                level = &mipChain_.back();
            }
        }
        if (mipmaps_) {
            for (size_t level = 0; level < mipChain_.size(); ++level) {
                const Image& m = mipChain_[level];
                glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level + 1), GL_RGBA8, m.Width(),
                             m.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, m.Bytes());
                lastUploadBytes_ += m.Pixels().size_bytes();
            }
        }
        mipChain_.clear();
        countedGpuBytes_ = FirstUploadBytes();  // as GpuBytes() tells
        g_gpuBytes += countedGpuBytes_;
        device->FrameStats().textureUploads++;
        device->FrameStats().uploadedBytes += lastUploadBytes_;
        if (origin_ && !keepPixels_) {
            image_ = Image();
            mipChain_.shrink_to_fit();
            dropped_ = true;
        }
    } else if (!dirty_.IsEmpty()) {
        device->BindTexture(GlDevice::UPLOAD_UNIT, gpu_.id);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, dirty_.x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, dirty_.y);
        glTexSubImage2D(GL_TEXTURE_2D, 0, dirty_.x, dirty_.y, dirty_.width, dirty_.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, image.Bytes());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        lastUploadBytes_ = static_cast<size_t>(dirty_.width) * dirty_.height * 4;
        dirty_ = {};
        if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
        device->FrameStats().textureUploads++;
        device->FrameStats().uploadedBytes += lastUploadBytes_;
    }
    ApplySampling(*device);
    return gpu_.id;
}

void Texture::ApplySampling(GlDevice& device) {
    // Sampling lives on the texture object; the fields are public, so compare.
    const int filter = static_cast<int>(filterMode), wrap = static_cast<int>(wrapMode);
    if (filter != appliedFilter_ || wrap != appliedWrap_) {
        device.BindTexture(GlDevice::UPLOAD_UNIT, gpu_.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GlFilterMin(filterMode, mipmaps_));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GlWrap(wrapMode));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GlWrap(wrapMode));
        appliedFilter_ = filter;
        appliedWrap_ = wrap;
    }
}

// ---------------------------------------------------------------- Texture2D

Texture2D::Texture2D(int width, int height, bool mipChain) {
    image_.Resize(width, height, {0, 0, 0, 0});
    mipmaps_ = mipChain;
    MarkAllDirty();
}

Texture2D::Texture2D(Image image, bool mipChain) {
    image_ = std::move(image);
    mipmaps_ = mipChain;
    MarkAllDirty();
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view requestedPath, bool keepPixels) {
    FramePart part("picture load");
    // A picture with words in it has a copy in the player's language; the
    // cache keeps each copy under its own path.
    const std::string localizedPath = Language::LocalizedAssetPath(requestedPath);
    const std::string_view assetPath = localizedPath;
    AssetCache& cache = AssetCache::Shared();
    if (auto t = cache.Find<Texture2D>(assetPath)) {
        if (keepPixels) t->keepPixels_ = true;
        return t;
    }
    // The header says the size; the pixels wait until they are needed.
    auto head = Assets::LoadBytes(assetPath, HEADER_BYTES);
    if (!head) return nullptr;  // the store has warned
    auto size = Image::ReadSize(*head);
    if (!size && head->size() == HEADER_BYTES) {
        // A picture format whose size sits further in: read all of it.
        head = Assets::LoadBytes(assetPath);
        if (head) size = Image::ReadSize(*head);
    }
    if (!size) {
        Log::Warning("Texture could not be decoded: " + std::string(assetPath));
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>(0, 0, true);
    t->filterMode = FilterMode::Trilinear;
    std::string n(assetPath);
    auto slash = n.find_last_of('/');
    t->name = slash == std::string::npos ? n : n.substr(slash + 1);
    auto pending = std::make_unique<PendingPicture>();
    pending->width = size->width;
    pending->height = size->height;
    pending->source = std::string(assetPath);
    pending->file = *Assets::Resolve(assetPath);
    t->origin_ = std::make_unique<PendingPicture>(*pending);
    t->keepPixels_ = keepPixels;
    if (GlDevice::Current()) {
        // It will be drawn soon: read and decode it now, off the main thread.
        pending->decoding = PictureJob::Start(pending->file);
    }
    t->pending_ = std::move(pending);
    // Weighed with its GPU copy, which outlives the CPU pixels.
    cache.Insert<Texture2D>(assetPath, t,
                            [](const Texture2D& x) { return x.MemoryBytes() + x.GpuBytes(); });
    return t;
}

namespace {
std::shared_ptr<Texture2D> Solid(Color32 c, const char* name) {
    auto t = std::make_shared<Texture2D>(Image(1, 1, c));
    t->name = name;
    return t;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::White() {
    static auto t = Solid({255, 255, 255, 255}, "White");
    return t;
}
std::shared_ptr<Texture2D> Texture2D::Black() {
    static auto t = Solid({0, 0, 0, 255}, "Black");
    return t;
}
std::shared_ptr<Texture2D> Texture2D::FlatNormal() {
    static auto t = Solid({128, 128, 255, 255}, "FlatNormal");
    return t;
}
std::shared_ptr<Texture2D> Texture2D::SoftCircle() {
    static auto t = [] {
        const int n = 64;
        Image img(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                a = a * a * (3 - 2 * a);
                img.At(x, y) = {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))};
            }
        auto tex = std::make_shared<Texture2D>(std::move(img), true);
        tex->name = "SoftCircle";
        tex->filterMode = FilterMode::Trilinear;
        return tex;
    }();
    return t;
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    Pixels().At(x, y) = Color32::From(color);
    MarkDirty({x, y, 1, 1});
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    SetPixels(Pixels().Bounds(), colors);
}

void Texture2D::SetPixels(const RectInt& rect, const std::vector<Color>& colors) {
    Image& image = Pixels();
    RectInt r = RectInt::Intersect(rect, image.Bounds());
    if (r.IsEmpty() || colors.size() < static_cast<size_t>(rect.width) * rect.height) {
        Log::Error("Texture2D::SetPixels: the colour array does not cover the rectangle");
        return;
    }
    for (int y = r.y; y < r.YMax(); ++y)
        for (int x = r.x; x < r.XMax(); ++x)
            image.At(x, y) =
                Color32::From(colors[static_cast<size_t>(y - rect.y) * rect.width + (x - rect.x)]);
    MarkDirty(r);
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    Image& image = Pixels();
    if (colors.size() < image.Pixels().size()) {
        Log::Error("Texture2D::SetPixels32: the colour array does not cover the texture");
        return;
    }
    std::copy_n(colors.begin(), image.Pixels().size(), image.Pixels().begin());
    MarkAllDirty();
}

void Texture2D::SetImage(const Image& image) {
    pending_.reset();
    dropped_ = false;
    image_ = image;
    MarkAllDirty();
}

Image& Texture2D::EditImage(const RectInt& rect) {
    Image& image = Pixels();
    MarkDirty(rect);
    return image;
}

void Texture2D::Resize(int width, int height) {
    pending_.reset();
    image_.Resize(width, height);
    MarkAllDirty();
}

void Texture2D::Apply() {
    PrepareGpu();
}

void Texture2D::ReadPixels(const RectInt& source, int destX, int destY) {
    if (RenderTexture* active = RenderTexture::Active()) {
        Pixels().Blit(active->GetImage(), source, destX, destY);
    } else {
        World* world = World::TryCurrent();
        Renderer* renderer = world ? world->FindSystem<Renderer>() : nullptr;
        if (!renderer || !renderer->HasDevice()) {
            Log::Warning("Texture2D::ReadPixels: no render target is active and nothing was drawn");
            return;
        }
        Pixels().Blit(renderer->ReadFrame(), source, destX, destY);
    }
    MarkDirty({destX, destY, source.width, source.height});
}

}  // namespace engine
