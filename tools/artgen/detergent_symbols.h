#pragma once
// The symbol of each detergent kind (game2/detergent_symbol_layout.h): a
// heart, a drop, a leaf, a star and a moon, shapes that stay apart when
// small or blurred, so kinds are told apart without their colours.
#include "canvas.h"
#include "shapes.h"

namespace artgen {

// Kind 1..5's symbol filling about a size x size square centred on `centre`
// (y down). Kind 0 (the empty slot) has none: an empty shape.
Shape DetergentSymbol(int kind, glm::vec2 centre, float size);

// The symbol as it is drawn everywhere: white with a soft sheen, in a dark
// outline and a drop shadow, readable on any detergent colour.
void DrawDetergentSymbol(Canvas& canvas, int kind, glm::vec2 centre, float size);

}  // namespace artgen
