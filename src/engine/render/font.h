#pragma once
// A TrueType/OpenType font rasterised through FreeType into a shared glyph
// atlas (an RGBA texture: white with the glyph's coverage in alpha, so any
// colour tints it). Glyphs are rendered at the integer pixel size asked for,
// plain or with an outline of a given pixel width, and cached.
//
// A font may carry fallback faces: each character is drawn from the first face
// that has it (the game's Latin font, then its Japanese one), into the same
// atlas, so a line of mixed scripts is still one texture. Lines keep the
// first face's metrics (ascender, descender, line height) whichever face
// draws a glyph, so mixed lines share one baseline and one height.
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

    // From the asset store ("Fonts/DejaVuSans-Bold"), cached by path, with the
    // game's fallback faces (FALLBACK_FONTS) added. A missing or unreadable
    // asset is reported once and remembered, and a font the system ships
    // (DejaVu, Liberation, FreeFont, Noto) is used instead; null only when
    // there is none either. A missing fallback is reported once.
    static std::shared_ptr<Font> Load(std::string_view assetPath);
    // One face, no fallbacks.
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> bytes, std::string name);
    // The game's font ("Fonts/DejaVuSans-Bold" with its fallbacks).
    static std::shared_ptr<Font> Default();
    // The asset paths of the faces added behind every loaded font, in order.
    static const std::vector<std::string>& FallbackFonts();

    // Adds a face drawn from for the characters the faces before it lack.
    // False (and nothing added) when the bytes are no font.
    bool AddFallback(std::vector<uint8_t> bytes, std::string name);

    // The first face's name.
    const std::string& Name() const { return faces_.front().name; }
    // Null when the size is not positive or FreeType fails. A character no face
    // has gives the first face's replacement glyph, and a warning once.
    const Glyph* GetGlyph(char32_t codepoint, int pixelSize, int outline = 0);
    // Between two characters drawn from the same face; 0 across faces.
    float Kerning(char32_t left, char32_t right, int pixelSize);
    // The first face's, for every line.
    Metrics GetMetrics(int pixelSize);
    // Whether any face has the character.
    bool HasCharacter(char32_t codepoint) const;
    // The name of the face that draws the character; empty when none has it.
    std::string FaceFor(char32_t codepoint) const;

    // Width of the widest line and the height of all lines of plain text.
    glm::vec2 Measure(std::string_view utf8, float pixelSize);

    const std::shared_ptr<Texture2D>& Atlas() const { return atlas_; }
    // Changes when the atlas grew or was emptied to make room; cached layouts
    // must be rebuilt.
    uint64_t AtlasGeneration() const { return atlasGeneration_; }

  private:
    struct Face {
        std::string name;
        std::vector<uint8_t> bytes;  // FreeType reads the font from here
        void* face = nullptr;        // FT_Face
        int currentSize = 0;
    };

    Font() = default;
    bool OpenFace(std::vector<uint8_t> bytes, std::string name);
    // The index of the first face that has the character, -1 when none.
    int FaceIndex(char32_t codepoint) const;
    bool SetSize(Face& face, int pixelSize);
    bool Reserve(int w, int h, int& x, int& y);

    std::vector<Face> faces_;  // never empty once made
    void* library_ = nullptr;  // FT_Library
    void* stroker_ = nullptr;  // FT_Stroker
    std::vector<char32_t> warnedMissing_;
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
