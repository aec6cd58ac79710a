#pragma once
// Lays text out in a rectangle: runs of (text, pixel size, colour), line
// breaking by Unicode's rules (libunibreak: at spaces and after hyphens, and
// between Japanese characters where their rules allow), alignment, line
// spacing, margins, an optional outline and shrinking to fit. The result is glyph quads in screen
// pixels (bottom-left origin) with uvs in the font's atlas.
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/rect.h"

namespace engine {

class Font;
class Texture2D;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Insets of the text area from the rectangle's edges, pixels.
struct TextMargins {
    float left = 0, top = 0, right = 0, bottom = 0;
};

struct TextRun {
    std::string text;  // UTF-8
    float size = 32;   // pixels
    Color color = Color::White();
};

struct TextSettings {
    Rect rect;  // pixels, bottom-left origin
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;  // multiple of the line height
    TextMargins margins;
    float outline = 0;  // pixels; drawn under the glyphs
    Color outlineColor = Color::Black();
    // Scale down (to minSize at most) until the lines fit the height, no word
    // is broken inside and (without wrapping) the lines fit the width.
    bool shrinkToFit = false;
    float minSize = 8;
    // Line-break rules of this language ("ja", "es", ...); empty for the
    // player's language (Language::Current()).
    std::string language;
};

struct LaidGlyph {
    glm::vec2 min{0.0f}, max{0.0f};  // screen pixels
    Rect uv;
    Color color;
};

class TextLayout {
  public:
    static TextLayout Build(Font& font, std::span<const TextRun> runs,
                            const TextSettings& settings);
    static TextLayout Build(Font& font, std::string_view text, float size, const Color& color,
                            const TextSettings& settings);

    std::vector<LaidGlyph> glyphs;  // outline quads first, then the glyphs
    Rect bounds;                    // area the lines take
    int lineCount = 0;
    // Where each line but the first starts: an index into the characters of
    // the runs' texts put together, carriage returns left out (after a '\n',
    // the character after it).
    std::vector<size_t> lineStarts;
    float scale = 1;  // applied by shrinking to fit
    // A word wider than the whole line had to be broken inside it (shrinking
    // to fit avoids that where the minimum size allows).
    bool splitWord = false;
    std::shared_ptr<Texture2D> atlas;
    uint64_t atlasGeneration = 0;
};

// Markup for labels: <size=N> (pixels, or N% of the base size), <color=#RRGGBB>
// (#RGB, #RRGGBBAA or a colour name), each closed by </size> and </color>, and
// <br> for a line break. <b>, <i> and their closings are accepted and ignored.
// Anything else that looks like a tag is kept as text.
class RichText {
  public:
    static std::vector<TextRun> Parse(std::string_view markup, float baseSize,
                                      const Color& baseColor);
    // The text without the markup.
    static std::string StripTags(std::string_view markup);
};

}  // namespace engine
