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
inline constexpr const char* EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

struct TextOptions {
    float pixelSize = 96.0f;  // em size in canvas pixels
    float maxWidth = 0.0f;    // shrink to fit when wider (0: no limit)
    float tracking = 0.0f;    // extra advance per glyph, in ems
    float padding = 0.0f;     // room around the ink for outlines (pixels)
};

class Fonts {
  public:
    static Fonts& Get();
    ~Fonts();

    // The text's ink box centred on `center`. Empty shape (bounds unset) when
    // the font cannot be loaded.
    std::optional<Shape> Text(const std::string& text, glm::vec2 center, const TextOptions& options,
                              const char* font = BOLD_FONT);
    // The emoji picture fitted into size x size, or nothing without the font.
    std::optional<Canvas> Emoji(uint32_t codepoint, int size);

  private:
    Fonts();
    struct Impl;
    Impl* impl_;
};

}  // namespace artgen
