#pragma once
// A TrueType font rasterised through FreeType into a shared glyph atlas
// (an RGBA texture: white with the glyph's coverage in alpha, so any colour
// tints it). Glyphs are rendered at the integer pixel size asked for, plain
// or with an outline of a given pixel width, and cached.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine {

class Font {
  public:
    struct Glyph {
        glm::vec2 offset{0.0f};  // from the pen on the baseline to the bitmap's bottom-left, y up
        glm::vec2 size{0.0f};    // bitmap size in pixels (0 for blanks)
        float advance = 0;       // pen advance in pixels
        Rect uv;                 // in the atlas
    };
    struct Metrics {
        float ascender = 0;   // above the baseline, pixels
        float descender = 0;  // below the baseline (negative)
        float lineHeight = 0;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // From the asset store ("Fonts/DejaVuSans-Bold"), cached by path. A missing
    // or unreadable asset is reported once and remembered, and a font the
    // system ships (DejaVu, Liberation, FreeFont, Noto) is used instead; null
    // only when there is none either.
    static std::shared_ptr<Font> Load(std::string_view assetPath);
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> bytes, std::string name);
    // The game's font ("Fonts/DejaVuSans-Bold").
    static std::shared_ptr<Font> Default();

    const std::string& Name() const { return name_; }
    // Null when the size is not positive or FreeType fails; a missing character
    // gives the font's replacement glyph.
    const Glyph* GetGlyph(char32_t codepoint, int pixelSize, int outline = 0);
    float Kerning(char32_t left, char32_t right, int pixelSize);
    Metrics GetMetrics(int pixelSize);
    bool HasCharacter(char32_t codepoint) const;

    // Width of the widest line and the height of all lines of plain text.
    glm::vec2 Measure(std::string_view utf8, float pixelSize);

    const std::shared_ptr<Texture2D>& Atlas() const { return atlas_; }
    // Changes when the atlas was emptied to make room; cached layouts must be rebuilt.
    uint64_t AtlasGeneration() const { return atlasGeneration_; }

  private:
    Font() = default;
    bool SetSize(int pixelSize);
    bool Reserve(int w, int h, int& x, int& y);

    std::string name_;
    std::vector<uint8_t> bytes_;
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    void* stroker_ = nullptr;  // FT_Stroker
    int currentSize_ = 0;
    std::shared_ptr<Texture2D> atlas_;
    uint64_t atlasGeneration_ = 1;
    // Shelf packing.
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<int, Metrics> metrics_;
};

// Decodes UTF-8; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
