#pragma once
// Text and emoji through FreeType. Text becomes a distance-field Shape, so
// captions get outlines, shadows and gradients like any other shape; emoji
// come from the colour emoji font as pictures.
#include <cstdint>
#include <optional>
#include <string>

#include "canvas.h"
#include "shapes.h"

namespace artgen {

inline constexpr const char* BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Japanese (kana, kanji, full-width marks): face 0 of the collection is the
// Japanese one (fonts-noto-cjk). Japanese words are set in it; other words
// fall back to it, glyph by glyph, for what the bold Latin font lacks.
inline constexpr const char* CJK_BOLD_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
inline constexpr const char* EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

struct TextOptions {
    float pixelSize = 96.0f;  // em size in canvas pixels
    float maxWidth = 0.0f;    // shrink to fit when wider (0: no limit)
    float maxHeight = 0.0f;   // shrink to fit when taller (0: no limit)
    float tracking = 0.0f;    // extra advance per glyph, in ems
    float padding = 0.0f;     // room around the ink for outlines (pixels)
};

class Fonts {
  public:
    static Fonts& Get();
    ~Fonts();

    // The text's ink box centred on `center`, each character from the first
    // of the two fonts that has it (the Japanese one first for Japanese). Nothing (and the
    // reason on stderr) when a font cannot be loaded or a character is in
    // neither: a picture must never lose a letter quietly.
    std::optional<Shape> Text(const std::string& text, glm::vec2 center,
                              const TextOptions& options);
    // The emoji picture fitted into size x size, or nothing without the font.
    std::optional<Canvas> Emoji(uint32_t codepoint, int size);

  private:
    Fonts();
    struct Impl;
    Impl* impl_;
};

}  // namespace artgen
