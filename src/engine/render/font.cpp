/*
 * Turns UTF-8 text into glyph images in one texture and into the numbers needed to lay them out.
 * Font bytes become FreeType faces, and a character is looked up in those faces in order. GetGlyph
 * renders a glyph on first request, asks Reserve for room in the atlas, copies the coverage there
 * and caches the result. Reserve may enlarge or empty the atlas, which raises atlasGeneration_, so
 * layouts built earlier must compare it before reusing their uvs. Measure takes the same GetGlyph
 * path, so measuring text fills the atlas too.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/assets/assets.h"
#include "engine/core/frame_parts.h"
#include "engine/log/log.h"

namespace engine {

namespace {
// The game's texts at their sizes fit the smallest; it doubles as needed.
constexpr int ATLAS_START = 512;
constexpr int ATLAS_MAX = 2048;
// Larger requests are clamped to this, which also keeps a size well inside the 12 bits Key gives
// it.
constexpr int MAX_PIXEL_SIZE = 512;

FT_Library Lib(void* p) {
    return static_cast<FT_Library>(p);
}
FT_Face FtFace(void* p) {
    return static_cast<FT_Face>(p);
}
FT_Stroker Stroker(void* p) {
    return static_cast<FT_Stroker>(p);
}

// Packs the three values into separate bit ranges: character in bits 0 to 20, size in bits 21 to
// 32, outline from bit 33. 'A' (65) at size 32 without outline gives 65 + 32 * 2^21. The ranges
// must not overlap, or two different glyphs would share a cache entry.
uint64_t Key(char32_t cp, int size, int outline) {
    return uint64_t(cp) | (uint64_t(size) << 21) | (uint64_t(outline) << 33);
}
}  // namespace

// The lead byte tells how many continuation bytes follow, and each of those adds six bits. C3 A9
// gives 3 from the lead byte, then 3 * 64 + 41 = 233, which is U+00E9.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // The length test comes first, so a sequence cut off by the end of the text is never
            // read past it.
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // Only the lead byte is skipped. The bytes after it are decoded afresh, so a valid
        // character that follows a broken sequence is kept.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The stroker and the faces belong to the library and go before it. The font bytes live in faces_,
// which is destroyed after this body, so they outlast the faces that read them.
Font::~Font() {
    if (stroker_) FT_Stroker_Done(Stroker(stroker_));
    for (Face& f : faces_)
        if (f.face) FT_Done_Face(FtFace(f.face));
    if (library_) FT_Done_FreeType(Lib(library_));
}

// FreeType does not copy the bytes, so they are moved into the Face before it is opened and must
// stay unchanged while it is open. On failure faces_ is left as it was.
bool Font::OpenFace(std::vector<uint8_t> bytes, std::string name) {
    Face f{std::move(name), std::move(bytes)};
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(Lib(library_), f.bytes.data(), static_cast<FT_Long>(f.bytes.size()), 0,
                           &face) != 0) {
        Log::Error("Font could not be read: " + f.name);
        return false;
    }
    f.face = face;
    // The buffer moves with the vector's storage, so the face's pointer into it holds.
    faces_.push_back(std::move(f));
    return true;
}

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes, std::string name) {
    std::shared_ptr<Font> font(new Font());
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::Error("FreeType could not start");
        return nullptr;
    }
    font->library_ = lib;
    // A null return here needs no cleanup: library_ is already set, so the destructor closes it.
    if (!font->OpenFace(std::move(bytes), name)) return nullptr;
    FT_Stroker stroker = nullptr;
    // A font without a stroker still works; GetGlyph then renders outlined requests as plain
    // glyphs.
    if (FT_Stroker_New(lib, &stroker) == 0) font->stroker_ = stroker;
    font->atlas_ = std::make_shared<Texture2D>(ATLAS_START, ATLAS_START);
    font->atlas_->name = name + " Atlas";
    font->atlas_->filterMode = FilterMode::Bilinear;
    // A white texel for solid quads drawn with the same texture as text.
    font->atlas_->EditImage({0, 0, 1, 1}).At(0, 0) = {255, 255, 255, 255};
    return font;
}

bool Font::AddFallback(std::vector<uint8_t> bytes, std::string name) {
    return OpenFace(std::move(bytes), std::move(name));
}

const std::vector<std::string>& Font::FallbackFonts() {
    // Japanese: the characters of the game's texts, cut from Noto Sans CJK JP
    // Bold at build time (scripts/font_subset.py).
    static const std::vector<std::string> fonts{"Fonts/NotoSansCJKjp-Bold"};
    return fonts;
}

namespace {
// Fonts a Debian (or Android) system ships, tried in order when a font asset
// is missing or broken, so labels still show.
constexpr const char* SYSTEM_FONTS[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
    "/usr/share/fonts/opentype/noto/NotoSans-Bold.ttf",
    "/system/fonts/Roboto-Regular.ttf",
};

std::string FileName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Adds the game's fallback faces (but the font itself) behind a font. One that
// can't be read is reported once; its characters then show as boxes.
void AddGameFallbacks(Font& font, std::string_view assetPath) {
    // Shared by all fonts, so a broken fallback is logged once per run and not once for each font
    // loaded.
    static std::vector<std::string> reported;
    for (const std::string& path : Font::FallbackFonts()) {
        if (path == assetPath) continue;
        auto bytes = Assets::LoadBytes(path);
        if (bytes && font.AddFallback(std::move(*bytes), FileName(path))) continue;
        if (std::find(reported.begin(), reported.end(), path) != reported.end()) continue;
        reported.push_back(path);
        Log::Error("Fallback font " + path + " can't be used; characters only it has stay boxes");
    }
}

std::shared_ptr<Font> SystemFont() {
    // Runs the search once. A null result is kept as well, so the disk is not searched again for
    // later broken assets.
    static const std::shared_ptr<Font> font = []() -> std::shared_ptr<Font> {
        for (const char* path : SYSTEM_FONTS) {
            std::ifstream in(path, std::ios::binary);
            if (!in) continue;
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            if (auto f = Font::FromMemory(std::move(bytes), FileName(path))) {
                AddGameFallbacks(*f, "");
                return f;
            }
        }
        return nullptr;
    }();
    return font;
}
}  // namespace

std::shared_ptr<Font> Font::Load(std::string_view assetPath) {
    FramePart part("font load");
    // Weak pointers: a font is freed when its last user lets go, and the next Load of that path
    // reads it again.
    static std::map<std::string, std::weak_ptr<Font>, std::less<>> cache;
    // Assets that failed, with the font used instead: each is reported once.
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> failed;
    // Checked before the cache, so an asset that failed is not read a second time in this run.
    if (auto it = failed.find(assetPath); it != failed.end()) return it->second;
    auto it = cache.find(assetPath);
    if (it != cache.end())
        if (auto f = it->second.lock()) return f;
    std::string n(assetPath);
    std::shared_ptr<Font> font;
    if (auto bytes = Assets::LoadBytes(assetPath))
        font = FromMemory(std::move(*bytes), FileName(n));
    if (font) {
        AddGameFallbacks(*font, n);
        cache[n] = font;
        return font;
    }
    std::shared_ptr<Font> fallback = SystemFont();
    Log::Error("Font " + n + " can't be used; " +
               (fallback ? "text uses the system font " + fallback->Name()
                         : std::string("no system font was found either, so text stays blank")));
    // A null fallback is stored too, which keeps the error from being logged on each call.
    failed[n] = fallback;
    return fallback;
}

std::shared_ptr<Font> Font::Default() {
    // Holds a strong reference for the rest of the run, so the weak entry in Load's cache stays
    // usable.
    static std::shared_ptr<Font> font = Load("Fonts/DejaVuSans-Bold");
    return font;
}

bool Font::SetSize(Face& f, int pixelSize) {
    // A face has one size at a time, shared by rendering, metrics and kerning, so each of them
    // calls this first. After a failure currentSize keeps its old value and the next call tries
    // again.
    if (pixelSize == f.currentSize) return true;
    if (FT_Set_Pixel_Sizes(FtFace(f.face), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    f.currentSize = pixelSize;
    return true;
}

int Font::FaceIndex(char32_t cp) const {
    // FreeType gives index 0 for a character the face lacks. Order in faces_ is therefore
    // priority: the first face wins even if a later one has the character too.
    for (size_t i = 0; i < faces_.size(); ++i)
        if (FT_Get_Char_Index(FtFace(faces_[i].face), cp) != 0) return static_cast<int>(i);
    return -1;
}

bool Font::HasCharacter(char32_t cp) const {
    return FaceIndex(cp) >= 0;
}

std::string Font::FaceFor(char32_t cp) const {
    const int i = FaceIndex(cp);
    return i < 0 ? std::string() : faces_[i].name;
}

Font::Metrics Font::GetMetrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    auto it = metrics_.find(pixelSize);
    if (it != metrics_.end()) return it->second;
    Metrics m;
    if (SetSize(faces_.front(), pixelSize)) {
        // FreeType measures in 1/64 pixel, so a height of 1216 is 19 pixels.
        const FT_Size_Metrics& sm = FtFace(faces_.front().face)->size->metrics;
        m.ascender = sm.ascender / 64.0f;
        m.descender = sm.descender / 64.0f;
        m.lineHeight = sm.height / 64.0f;
    }
    // Stored even when the size could not be set; that size then keeps answering with zeros.
    metrics_[pixelSize] = m;
    return m;
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) {
    const int i = FaceIndex(left);
    // Glyph indices mean something only within their own face, so a pair split over two faces has
    // no kerning to look up.
    if (i < 0 || FaceIndex(right) != i) return 0;
    FT_Face face = FtFace(faces_[i].face);
    if (!FT_HAS_KERNING(face) || !SetSize(faces_[i], std::clamp(pixelSize, 1, MAX_PIXEL_SIZE)))
        return 0;
    FT_Vector k{};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                   FT_KERNING_DEFAULT, &k);
    return k.x / 64.0f;
}

// Places glyphs left to right on a shelf as high as its tallest glyph, with a one-pixel gap so
// bilinear filtering doesn't pick up a neighbour. Returns false when three tries find no room.
bool Font::Reserve(int w, int h, int& x, int& y) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int size = atlas_->Width();
        // At size 512 with shelfX_ 500, a glyph 20 wide needs 521, so a new shelf starts. If the
        // old one began at 1 and was 30 high, the new one begins at 32.
        if (shelfX_ + w + 1 > size) {
            shelfY_ += shelfHeight_ + 1;
            shelfX_ = 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h + 1 <= size && w + 2 <= size) {
            x = shelfX_;
            y = shelfY_;
            shelfX_ += w + 1;
            shelfHeight_ = std::max(shelfHeight_, h);
            return true;
        }
        if (size < ATLAS_MAX) {
            // Grow: the old glyphs keep their pixels, their uvs shrink.
            Image bigger(size * 2, size * 2);
            // Pixel positions stay the same while the side doubles, so x = 100 goes from 100/512
            // to 100/1024: half the old uv. The shelf position is kept and carries on into the new
            // space.
            bigger.Blit(atlas_->GetImage(), 0, 0);
            atlas_->SetImage(bigger);
            for (auto& [k, g] : glyphs_) {
                g.uv.x *= 0.5f;
                g.uv.y *= 0.5f;
                g.uv.width *= 0.5f;
                g.uv.height *= 0.5f;
            }
            ++atlasGeneration_;  // uvs laid out before are stale
            continue;
        }
        // Full: start again (labels see the new generation and lay out again).
        glyphs_.clear();
        atlas_->SetImage(Image(size, size));
        // The new image replaced the white texel, so it is set again. Shelves start at 1, 1 and
        // never cover it.
        atlas_->EditImage({0, 0, 1, 1}).At(0, 0) = {255, 255, 255, 255};
        shelfX_ = 1;
        shelfY_ = 1;
        shelfHeight_ = 0;
        ++atlasGeneration_;
    }
    return false;
}

// The pointer leads into glyphs_ and holds until Reserve empties the atlas, so use it before
// asking for further glyphs or copy the glyph. Failures are not cached and are tried again on the
// next call.
const Font::Glyph* Font::GetGlyph(char32_t cp, int pixelSize, int outline) {
    if (pixelSize <= 0 || faces_.empty()) return nullptr;
    // Clamped before the key is made, so sizes 512 and 600 share one entry.
    pixelSize = std::min(pixelSize, MAX_PIXEL_SIZE);
    outline = std::clamp(outline, 0, 64);
    uint64_t key = Key(cp, pixelSize, outline);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    int index = FaceIndex(cp);
    if (index < 0) {
        index = 0;  // its replacement glyph
        // Control characters below U+0020 are not worth a warning.
        if (cp >= 0x20 &&
            std::find(warnedMissing_.begin(), warnedMissing_.end(), cp) == warnedMissing_.end()) {
            warnedMissing_.push_back(cp);
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            Log::Warning(std::string("No font has the character ") + code + " (" + Name() +
                         " and its fallbacks)");
        }
    }
    Face& f = faces_[index];
    if (!SetSize(f, pixelSize)) return nullptr;
    FT_Face face = FtFace(f.face);
    if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return nullptr;

    Glyph g;
    // Taken before stroking, so an outlined glyph advances as far as the plain one and the two
    // line up when drawn over each other.
    g.advance = face->glyph->advance.x / 64.0f;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return nullptr;
    if (outline > 0 && stroker_ && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The radius is in 1/64 pixel: an outline of 2 is passed as 128.
        FT_Stroker_Set(Stroker(stroker_), outline * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // Takes the outside border, which replaces the glyph with a filled, fattened shape and
        // frees the original.
        FT_Glyph_StrokeBorder(&glyph, Stroker(stroker_), 0, 1);
    }
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return nullptr;
    }
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bm = bg->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // A space has no bitmap: it takes no atlas room and is cached with its advance alone.
    if (w > 0 && h > 0) {
        int x = 0, y = 0;
        if (!Reserve(w, h, x, y)) {
            FT_Done_Glyph(glyph);
            Log::Warning("Glyph too large for the atlas of " + Name());
            return nullptr;
        }
        Image& img = atlas_->EditImage({x, y, w, h});
        for (int row = 0; row < h; ++row) {
            const unsigned char* src = bm.buffer + row * bm.pitch;
            // FreeType's first row is the top one, while the image counts rows from the bottom.
            // With h = 10, row 0 lands on y + 9.
            Color32* dst = &img.At(x, y + (h - 1 - row));
            for (int col = 0; col < w; ++col) dst[col] = {255, 255, 255, src[col]};
        }
        // Read after Reserve, which may have doubled the atlas.
        const float size = static_cast<float>(atlas_->Width());
        g.uv = {x / size, y / size, w / size, h / size};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        // FreeType gives the height of the top row above the baseline. A 'g' with top 10 and h 14
        // starts at -4, below the baseline.
        g.offset = {static_cast<float>(bg->left), static_cast<float>(bg->top - h)};
    }
    FT_Done_Glyph(glyph);
    // Inserted last, because Reserve may clear glyphs_ on the way.
    return &(glyphs_[key] = g);
}

glm::vec2 Font::Measure(std::string_view utf8, float pixelSize) {
    // Glyphs exist at whole sizes, so text is measured at the nearest one and scaled: 18.4 is
    // measured at 18 and multiplied by about 1.022.
    int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
    float scale = pixelSize / px;
    Metrics m = GetMetrics(px);
    float width = 0, line = 0;
    int lines = 1;
    char32_t prev = 0;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == '\n') {
            width = std::max(width, line);
            line = 0;
            ++lines;
            // No kerning across a line break.
            prev = 0;
            continue;
        }
        if (prev) line += Kerning(prev, c, px);
        if (const Glyph* g = GetGlyph(c, px)) line += g->advance;
        prev = c;
    }
    // The last line has no newline to close it. Empty text still counts as one line high, and a
    // trailing newline adds a line.
    width = std::max(width, line);
    return {width * scale, m.lineHeight * lines * scale};
}

}  // namespace engine
