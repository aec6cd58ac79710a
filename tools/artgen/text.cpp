#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace artgen {

namespace {

constexpr float INF = 1e20f;

// Felzenszwalb-Huttenlocher squared distance transform of one line.
void Edt1d(const std::vector<float>& f, std::vector<float>& d, std::vector<int>& v,
           std::vector<float>& z, int n) {
    int k = 0;
    v[0] = 0;
    z[0] = -INF;
    z[1] = INF;
    for (int q = 1; q < n; ++q) {
        float s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * q - 2.0f * v[k]);
        while (s <= z[k]) {
            --k;
            s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * q - 2.0f * v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = INF;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        d[q] = (q - v[k]) * (q - v[k]) + f[v[k]];
    }
}

// Squared distance of every cell to the nearest cell where `seed` is true.
std::vector<float> Edt(const std::vector<uint8_t>& seed, int w, int h) {
    std::vector<float> grid(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = seed[i] ? 0.0f : INF;
    const int n = std::max(w, h);
    std::vector<float> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = grid[static_cast<size_t>(y) * w + x];
        Edt1d(f, d, v, z, h);
        for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) f[x] = grid[static_cast<size_t>(y) * w + x];
        Edt1d(f, d, v, z, w);
        for (int x = 0; x < w; ++x) grid[static_cast<size_t>(y) * w + x] = d[x];
    }
    return grid;
}

std::vector<uint32_t> Utf8ToCodepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = c;
        int extra = 0;
        if (c >= 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        }
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

}  // namespace

struct Fonts::Impl {
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> faces;

    FT_Face Face(const char* path) {
        auto it = faces.find(path);
        if (it != faces.end()) return it->second;
        FT_Face face = nullptr;
        if (!library || FT_New_Face(library, path, 0, &face) != 0) {
            std::fprintf(stderr, "artgen: cannot load font %s\n", path);
            face = nullptr;
        }
        faces[path] = face;
        return face;
    }
};

Fonts& Fonts::Get() {
    // FreeType objects are not shared between threads: one set per thread.
    thread_local Fonts fonts;
    return fonts;
}

Fonts::Fonts() : impl_(new Impl) {
    if (FT_Init_FreeType(&impl_->library) != 0) impl_->library = nullptr;
}

Fonts::~Fonts() {
    for (auto& [path, face] : impl_->faces)
        if (face) FT_Done_Face(face);
    if (impl_->library) FT_Done_FreeType(impl_->library);
    delete impl_;
}

std::optional<Shape> Fonts::Text(const std::string& text, glm::vec2 center, const TextOptions& o) {
    const auto cps = Utf8ToCodepoints(text);
    // Japanese is set in the Japanese font throughout (its punctuation sits
    // where Japanese readers expect it); other text in the bold Latin font,
    // the Japanese one filling in what it lacks.
    const bool japanese = std::any_of(cps.begin(), cps.end(), [](uint32_t cp) {
        return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x4E00 && cp <= 0x9FFF);
    });
    FT_Face chain[] = {impl_->Face(BOLD_FONT), impl_->Face(CJK_BOLD_FONT)};
    if (japanese) std::swap(chain[0], chain[1]);
    for (FT_Face f : chain)
        if (!f) return std::nullopt;  // the loader has said which
    // Small text is rendered at twice the size, its distance field sampled down.
    const int SS = o.pixelSize >= 64.0f ? 1 : 2;
    const int em = static_cast<int>(std::lround(o.pixelSize * SS));
    for (FT_Face f : chain) FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(em));

    struct Placed {
        std::vector<uint8_t> bitmap;
        int w, h, x, y;
    };
    std::vector<Placed> glyphs;
    long pen = 0;  // 26.6
    FT_Face previousFace = nullptr;
    FT_UInt previous = 0;
    int minX = std::numeric_limits<int>::max(), minY = minX;
    int maxX = std::numeric_limits<int>::min(), maxY = maxX;
    for (uint32_t cp : cps) {
        FT_Face face = nullptr;
        FT_UInt index = 0;
        for (FT_Face f : chain)
            if ((index = FT_Get_Char_Index(f, cp)) != 0) {
                face = f;
                break;
            }
        if (!face) {
            std::fprintf(stderr, "artgen: no font has U+%04X, in \"%s\"\n", cp, text.c_str());
            return std::nullopt;
        }
        if (face == previousFace && previous && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k);
            pen += k.x;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
            std::fprintf(stderr, "artgen: cannot draw U+%04X, in \"%s\"\n", cp, text.c_str());
            return std::nullopt;
        }
        const FT_GlyphSlot g = face->glyph;
        Placed p;
        p.w = static_cast<int>(g->bitmap.width);
        p.h = static_cast<int>(g->bitmap.rows);
        p.x = static_cast<int>(pen >> 6) + g->bitmap_left;
        p.y = -g->bitmap_top;
        p.bitmap.resize(static_cast<size_t>(p.w) * p.h);
        for (int r = 0; r < p.h; ++r)
            std::copy_n(g->bitmap.buffer + r * g->bitmap.pitch, p.w, &p.bitmap[r * p.w]);
        if (p.w > 0 && p.h > 0) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x + p.w);
            maxY = std::max(maxY, p.y + p.h);
        }
        glyphs.push_back(std::move(p));
        pen += g->advance.x + static_cast<long>(o.tracking * em * 64);
        previousFace = face;
        previous = index;
    }
    if (glyphs.empty() || maxX <= minX) {
        std::fprintf(stderr, "artgen: \"%s\" has no ink\n", text.c_str());
        return std::nullopt;
    }

    float scale = 1.0f / SS;  // grid pixels -> canvas pixels
    // Long words shrink to fit, never clipped.
    const float inkW = (maxX - minX) * scale;
    if (o.maxWidth > 0 && inkW > o.maxWidth) scale *= o.maxWidth / inkW;
    const float inkH = (maxY - minY) * scale;
    if (o.maxHeight > 0 && inkH > o.maxHeight) scale *= o.maxHeight / inkH;
    const int pad = static_cast<int>(std::ceil(o.padding / scale)) + 4;
    const int w = maxX - minX + pad * 2;
    const int h = maxY - minY + pad * 2;
    std::vector<float> cover(static_cast<size_t>(w) * h, 0.0f);
    for (auto& p : glyphs)
        for (int r = 0; r < p.h; ++r)
            for (int c = 0; c < p.w; ++c) {
                const int gx = p.x - minX + pad + c;
                const int gy = p.y - minY + pad + r;
                float& dst = cover[static_cast<size_t>(gy) * w + gx];
                dst = std::max(dst, p.bitmap[r * p.w + c] / 255.0f);
            }

    std::vector<uint8_t> inside(cover.size()), outside(cover.size());
    for (size_t i = 0; i < cover.size(); ++i) {
        inside[i] = cover[i] >= 0.5f;
        outside[i] = !inside[i];
    }
    const auto toInside = Edt(inside, w, h);
    const auto toOutside = Edt(outside, w, h);
    auto field = std::make_shared<std::vector<float>>(cover.size());
    for (size_t i = 0; i < cover.size(); ++i) {
        const float c = cover[i];
        float d;
        if (c > 0.0f && c < 1.0f &&
            (std::sqrt(toInside[i]) <= 1.5f || std::sqrt(toOutside[i]) <= 1.5f))
            d = 0.5f - c;  // edge pixels: the rasteriser's coverage is the best estimate
        else if (inside[i])
            d = -(std::sqrt(toOutside[i]) - 0.5f);
        else
            d = std::sqrt(toInside[i]) - 0.5f;
        (*field)[i] = d;
    }
    const glm::vec2 size = glm::vec2(w, h) * scale;
    return Field(field, w, h, center - size * 0.5f, scale);
}

std::optional<Canvas> Fonts::Emoji(uint32_t codepoint, int size) {
    FT_Face face = impl_->Face(EMOJI_FONT);
    if (!face || face->num_fixed_sizes < 1) return std::nullopt;
    if (FT_Select_Size(face, 0) != 0) return std::nullopt;
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) return std::nullopt;
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return std::nullopt;
    const int w = static_cast<int>(bm.width);
    const int h = static_cast<int>(bm.rows);
    Canvas glyph(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = bm.buffer + y * bm.pitch + x * 4;  // premultiplied BGRA
            glyph.At(x, y) = glm::vec4(p[2], p[1], p[0], p[3]) / 255.0f;
        }
    const float fit = static_cast<float>(size) / std::max(w, h);
    const int sw = std::max(1, static_cast<int>(std::lround(w * fit)));
    const int sh = std::max(1, static_cast<int>(std::lround(h * fit)));
    Canvas out(size, size);
    out.Draw(glyph.Resized(sw, sh), (size - sw) / 2, (size - sh) / 2);
    return out;
}

}  // namespace artgen
