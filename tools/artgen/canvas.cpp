#include "canvas.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace artgen {

Color Hex(const char* hex) {
    unsigned r = 0, g = 0, b = 0, a = 255;
    const char* s = hex[0] == '#' ? hex + 1 : hex;
    if (std::sscanf(s, "%02x%02x%02x%02x", &r, &g, &b, &a) < 3) return Color(1, 0, 1, 1);
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

Color WithAlpha(Color c, float a) {
    return Color(c.r, c.g, c.b, a);
}
Color Mix(Color a, Color b, float t) {
    return a + (b - a) * t;
}
Color Lighten(Color c, float amount) {
    return Color(glm::mix(glm::vec3(c), glm::vec3(1.0f), amount), c.a);
}
Color Darken(Color c, float amount) {
    return Color(glm::mix(glm::vec3(c), glm::vec3(0.0f), amount), c.a);
}

Canvas::Canvas(int width, int height, Color fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height, glm::vec4(glm::vec3(fill) * fill.a, fill.a)) {}

Color Canvas::Get(int x, int y) const {
    const glm::vec4 p = At(x, y);
    if (p.a <= 1e-6f) return Color(0.0f);
    return Color(glm::vec3(p) / p.a, p.a);
}

void Canvas::Set(int x, int y, Color c) {
    At(x, y) = glm::vec4(glm::vec3(c) * c.a, c.a);
}

void Canvas::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    glm::vec4& d = At(x, y);
    d = glm::vec4(glm::vec3(c) * a, a) + d * (1.0f - a);
}

void Canvas::Draw(const Canvas& src, int ox, int oy, float opacity) {
    for (int y = 0; y < src.height_; ++y) {
        const int dy = oy + y;
        if (dy < 0 || dy >= height_) continue;
        for (int x = 0; x < src.width_; ++x) {
            const int dx = ox + x;
            if (dx < 0 || dx >= width_) continue;
            const glm::vec4 s = src.At(x, y) * opacity;
            glm::vec4& d = At(dx, dy);
            d = s + d * (1.0f - s.a);
        }
    }
}

void Canvas::MultiplyAlpha(const Canvas& mask) {
    for (int y = 0; y < height_ && y < mask.height_; ++y)
        for (int x = 0; x < width_ && x < mask.width_; ++x) At(x, y) *= mask.At(x, y).a;
}

Canvas Canvas::Resized(int w, int h) const {
    if (w == width_ && h == height_) return *this;
    // Shrinking by more than 2x averages first so thin lines do not alias.
    if (w * 2 <= width_ && h * 2 <= height_) {
        const int f = std::min(width_ / w, height_ / h);
        if (f >= 2) return Downsampled(f).Resized(w, h);
    }
    Canvas out(w, h);
    const float sx = static_cast<float>(width_) / w;
    const float sy = static_cast<float>(height_) / h;
    for (int y = 0; y < h; ++y) {
        const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, height_ - 1.0f);
        const int y0 = static_cast<int>(fy);
        const int y1 = std::min(y0 + 1, height_ - 1);
        const float ty = fy - y0;
        for (int x = 0; x < w; ++x) {
            const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, width_ - 1.0f);
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, width_ - 1);
            const float tx = fx - x0;
            const glm::vec4 top = glm::mix(At(x0, y0), At(x1, y0), tx);
            const glm::vec4 bottom = glm::mix(At(x0, y1), At(x1, y1), tx);
            out.At(x, y) = glm::mix(top, bottom, ty);
        }
    }
    return out;
}

Canvas Canvas::Downsampled(int factor) const {
    if (factor <= 1) return *this;
    const int w = width_ / factor;
    const int h = height_ / factor;
    Canvas out(w, h);
    const float inv = 1.0f / (factor * factor);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            glm::vec4 sum(0.0f);
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) sum += At(x * factor + i, y * factor + j);
            out.At(x, y) = sum * inv;
        }
    return out;
}

Canvas Canvas::Blurred(float radius) const {
    if (radius <= 0.0f) return *this;
    // Three box passes approximate a Gaussian.
    const int r = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
    Canvas a = *this;
    Canvas b(width_, height_);
    auto pass = [&](const Canvas& src, Canvas& dst, bool horizontal) {
        const int n = horizontal ? width_ : height_;
        const int lines = horizontal ? height_ : width_;
        std::vector<glm::vec4> prefix(static_cast<size_t>(n) + 1);
        for (int l = 0; l < lines; ++l) {
            prefix[0] = glm::vec4(0.0f);
            for (int i = 0; i < n; ++i)
                prefix[i + 1] = prefix[i] + (horizontal ? src.At(i, l) : src.At(l, i));
            for (int i = 0; i < n; ++i) {
                const int lo = std::max(0, i - r);
                const int hi = std::min(n, i + r + 1);
                const glm::vec4 v = (prefix[hi] - prefix[lo]) / static_cast<float>(2 * r + 1);
                (horizontal ? dst.At(i, l) : dst.At(l, i)) = v;
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(a, b, true);
        pass(b, a, false);
    }
    return a;
}

namespace {

// PNG writing with zlib's fast deflate: stb's encoder was most of the tool's
// run time, and the pictures are rebuilt on every clean build.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    PutU32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
    PutU32(out, static_cast<uint32_t>(crc));
}

uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

bool Canvas::SavePng(const std::string& path, int channels) const {
    channels = channels == 3 ? 3 : 4;
    const size_t stride = static_cast<size_t>(width_) * channels;
    std::vector<uint8_t> raw(stride * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const glm::vec4 p = At(x, y);
            uint8_t* o = &raw[y * stride + static_cast<size_t>(x) * channels];
            if (p.a <= 1e-6f && channels == 4) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            const glm::vec4 c = glm::clamp(glm::vec4(glm::vec3(p) / p.a, p.a), 0.0f, 1.0f);
            for (int k = 0; k < channels; ++k) o[k] = static_cast<uint8_t>(c[k] * 255.0f + 0.5f);
        }
    // Per row, the filter with the smallest sum of residues (the usual heuristic).
    std::vector<uint8_t> filtered((stride + 1) * height_);
    std::vector<uint8_t> candidate[5];
    for (auto& c : candidate) c.resize(stride);
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = &raw[y * stride];
        const uint8_t* up = y > 0 ? &raw[(y - 1) * stride] : nullptr;
        long best = -1;
        int bestType = 0;
        for (int type = 0; type < 5; ++type) {
            long sum = 0;
            for (size_t i = 0; i < stride; ++i) {
                const int a = i >= static_cast<size_t>(channels) ? row[i - channels] : 0;
                const int b = up ? up[i] : 0;
                const int c = (up && i >= static_cast<size_t>(channels)) ? up[i - channels] : 0;
                int pred = 0;
                switch (type) {
                    case 1:
                        pred = a;
                        break;
                    case 2:
                        pred = b;
                        break;
                    case 3:
                        pred = (a + b) / 2;
                        break;
                    case 4:
                        pred = Paeth(a, b, c);
                        break;
                    default:
                        break;
                }
                const uint8_t v = static_cast<uint8_t>(row[i] - pred);
                candidate[type][i] = v;
                sum += v < 128 ? v : 256 - v;
            }
            if (best < 0 || sum < best) {
                best = sum;
                bestType = type;
            }
        }
        filtered[y * (stride + 1)] = static_cast<uint8_t>(bestType);
        std::copy(candidate[bestType].begin(), candidate[bestType].end(),
                  filtered.begin() + static_cast<long>(y * (stride + 1) + 1));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()),
                  2) != Z_OK)
        return false;

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(width_));
    PutU32(header, static_cast<uint32_t>(height_));
    header.push_back(8);                      // bit depth
    header.push_back(channels == 4 ? 6 : 2);  // RGBA or RGB
    header.insert(header.end(), {0, 0, 0});   // deflate, adaptive filters, no interlace
    PutChunk(png, "IHDR", header.data(), header.size());
    PutChunk(png, "IDAT", packed.data(), packedSize);
    PutChunk(png, "IEND", nullptr, 0);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

}  // namespace artgen
