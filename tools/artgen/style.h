#pragma once
// The game's look shared by the generators: palette, lettering styles and a
// few recurring motifs.
#include "canvas.h"
#include "shapes.h"

namespace artgen {

namespace Palette {
inline const Color OUTLINE = Hex("#3b2a4a");  // dark plum, never pure black
inline const Color CREAM = Hex("#fff8ec");
inline const Color SKY = Hex("#4fc3f7");
inline const Color BLUE = Hex("#2f86e8");
inline const Color PINK = Hex("#ff6fa8");
inline const Color YELLOW = Hex("#ffd23f");
inline const Color ORANGE = Hex("#ff9a2e");
inline const Color GREEN = Hex("#5ccf5a");
inline const Color RED = Hex("#ff5a5f");
inline const Color PURPLE = Hex("#9b5cf6");
inline const Color MINT = Hex("#3fd8b6");
inline const Color GREY = Hex("#b8bfc9");
}  // namespace Palette

struct TextStyle {
    Color top;  // letter gradient, top to bottom
    Color bottom;
    Color inner = Hex("#ffffff");  // rim right around the letters
    float innerWidth = 7.0f;
    Color outer = Palette::OUTLINE;
    float outerWidth = 10.0f;
    float shadow = 8.0f;
    float gloss = 0.4f;
};

namespace Styles {
TextStyle Sunny();      // yellow to orange
TextStyle Leaf();       // light to deep green
TextStyle Candy();      // pink to magenta
TextStyle Sky();        // light to deep blue
TextStyle Tangerine();  // orange
TextStyle Grape();      // lilac to purple
TextStyle Rain();       // muted blue grey, for poor grades
TextStyle Logo();
TextStyle LogoWarm();
TextStyle Label();  // button labels: white letters, dark rim
}  // namespace Styles

// Scans for the box where the shape is inside (coarse, for gradients).
Bounds InkBounds(const Shape& shape);
void DrawStyledText(Canvas& canvas, const Shape& text, const TextStyle& style);
// Whether everything DrawStyledText paints for `text` (rim, outline, shadow)
// stays inside a width x height picture: lettering is shrunk to fit, never
// cut at the picture's edge.
bool FitsCanvas(const Shape& text, const TextStyle& style, int width, int height);

// A soap bubble: clear middle, tinted rim, a bright highlight.
void DrawBubble(Canvas& canvas, glm::vec2 centre, float radius, float opacity = 1.0f);
// A shaded puffy cloud.
void DrawCloud(Canvas& canvas, glm::vec2 centre, float width, float opacity = 1.0f);

}  // namespace artgen
