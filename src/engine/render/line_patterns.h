#pragma once
// Dotted and dashed strokes for LineRenderer. In Tile mode a line repeats its
// texture once per line width; these put a small repeating picture on the
// line's material and stretch the repeat to `period` widths, so a dot stays
// round (one dot, then a gap) however long the line is.
//
//   auto* guide = object->AddComponent<LineRenderer>();
//   guide->SetWidth(0.2f, 0.2f);
//   SetDottedPattern(*guide, 2.0f);   // a dot every two widths
#include <memory>

namespace engine {

class LineRenderer;
class Texture2D;

// One round dot at the start of a tile `period` line widths long, the rest clear.
// Shared per period: lines with the same pattern draw from one texture.
std::shared_ptr<Texture2D> DotPatternTexture(float period);
// One rounded dash covering `dashShare` of a tile `period` widths long.
std::shared_ptr<Texture2D> DashPatternTexture(float dashShare, float period);

// Sets the line to Tile mode with the pattern on its material.
void SetDottedPattern(LineRenderer& line, float period = 2.0f);
void SetDashedPattern(LineRenderer& line, float dashShare = 0.6f, float period = 3.0f);

}  // namespace engine
