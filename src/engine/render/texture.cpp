#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/gl_device.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};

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
float Wrap01(float t, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return std::clamp(t, 0.0f, 1.0f);
    float f = t - std::floor(t);
    if (mode == TextureWrapMode::Mirror && static_cast<int>(std::floor(t)) % 2 != 0) f = 1.0f - f;
    return f;
}
}  // namespace

uint64_t Texture::NextId() {
    return g_nextTextureId++;
}

Texture::~Texture() {
    GlDevice::DeleteTexture(gpu_);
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

void Texture::MarkDirty(const RectInt& rect) {
    dirty_ = RectInt::Union(dirty_, RectInt::Intersect(rect, image_.Bounds()));
}

unsigned Texture::PrepareGpu() {
    GlDevice* device = GlDevice::Current();
    if (!device || image_.IsEmpty()) return 0;
    const int w = image_.Width(), h = image_.Height();
    if (!gpu_.IsLive() || gpuWidth_ != w || gpuHeight_ != h) {
        GlDevice::DeleteTexture(gpu_);
        glGenTextures(1, &gpu_.id);
        gpu_.device = device->Generation();
        appliedFilter_ = appliedWrap_ = -1;
        device->BindTexture(GlDevice::UPLOAD_UNIT, gpu_.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image_.Bytes());
        gpuWidth_ = w;
        gpuHeight_ = h;
        lastUploadBytes_ = static_cast<size_t>(w) * h * 4;
        dirty_ = {};
        if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
        device->FrameStats().textureUploads++;
        device->FrameStats().uploadedBytes += lastUploadBytes_;
    } else if (!dirty_.IsEmpty()) {
        device->BindTexture(GlDevice::UPLOAD_UNIT, gpu_.id);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, dirty_.x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, dirty_.y);
        glTexSubImage2D(GL_TEXTURE_2D, 0, dirty_.x, dirty_.y, dirty_.width, dirty_.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, image_.Bytes());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        lastUploadBytes_ = static_cast<size_t>(dirty_.width) * dirty_.height * 4;
        dirty_ = {};
        if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
        device->FrameStats().textureUploads++;
        device->FrameStats().uploadedBytes += lastUploadBytes_;
    }
    // Sampling lives on the texture object; the fields are public, so compare.
    const int filter = static_cast<int>(filterMode), wrap = static_cast<int>(wrapMode);
    if (filter != appliedFilter_ || wrap != appliedWrap_) {
        device->BindTexture(GlDevice::UPLOAD_UNIT, gpu_.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GlFilterMin(filterMode, mipmaps_));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GlWrap(wrapMode));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GlWrap(wrapMode));
        appliedFilter_ = filter;
        appliedWrap_ = wrap;
    }
    return gpu_.id;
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

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view assetPath) {
    static std::map<std::string, std::weak_ptr<Texture2D>, std::less<>> cache;
    auto it = cache.find(assetPath);
    if (it != cache.end())
        if (auto t = it->second.lock()) return t;
    auto bytes = Assets::LoadBytes(assetPath);
    if (!bytes) return nullptr;  // the store has warned
    auto img = Image::Decode(*bytes);
    if (!img) {
        Log::Warning("Texture could not be decoded: " + std::string(assetPath));
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>(std::move(*img), true);
    t->filterMode = FilterMode::Trilinear;
    std::string n(assetPath);
    auto slash = n.find_last_of('/');
    t->name = slash == std::string::npos ? n : n.substr(slash + 1);
    cache[std::string(assetPath)] = t;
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
    image_.At(x, y) = Color32::From(color);
    MarkDirty({x, y, 1, 1});
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    SetPixels(image_.Bounds(), colors);
}

void Texture2D::SetPixels(const RectInt& rect, const std::vector<Color>& colors) {
    RectInt r = RectInt::Intersect(rect, image_.Bounds());
    if (r.IsEmpty() || colors.size() < static_cast<size_t>(rect.width) * rect.height) {
        Log::Error("Texture2D::SetPixels: the colour array does not cover the rectangle");
        return;
    }
    for (int y = r.y; y < r.YMax(); ++y)
        for (int x = r.x; x < r.XMax(); ++x)
            image_.At(x, y) =
                Color32::From(colors[static_cast<size_t>(y - rect.y) * rect.width + (x - rect.x)]);
    MarkDirty(r);
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() < image_.Pixels().size()) {
        Log::Error("Texture2D::SetPixels32: the colour array does not cover the texture");
        return;
    }
    std::copy_n(colors.begin(), image_.Pixels().size(), image_.Pixels().begin());
    MarkAllDirty();
}

void Texture2D::SetImage(const Image& image) {
    image_ = image;
    MarkAllDirty();
}

Image& Texture2D::EditImage(const RectInt& rect) {
    MarkDirty(rect);
    return image_;
}

void Texture2D::Resize(int width, int height) {
    image_.Resize(width, height);
    MarkAllDirty();
}

void Texture2D::Apply() {
    PrepareGpu();
}

void Texture2D::ReadPixels(const RectInt& source, int destX, int destY) {
    if (RenderTexture* active = RenderTexture::Active()) {
        image_.Blit(active->GetImage(), source, destX, destY);
    } else {
        World* world = World::TryCurrent();
        Renderer* renderer = world ? world->FindSystem<Renderer>() : nullptr;
        if (!renderer || !renderer->HasDevice()) {
            Log::Warning("Texture2D::ReadPixels: no render target is active and nothing was drawn");
            return;
        }
        image_.Blit(renderer->ReadFrame(), source, destX, destY);
    }
    MarkDirty({destX, destY, source.width, source.height});
}

}  // namespace engine
