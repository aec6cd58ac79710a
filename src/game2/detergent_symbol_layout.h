#pragma once
// Where the detergent pictures carry their kind's symbol: a heart, a drop, a
// leaf, a star or a moon, so that kinds whose colours look alike (to a
// red-green colour-blind player, or in greyscale) are told apart by shape.
// The art generator draws by these numbers and the mix bar sizes its symbols
// by them. Picture pixels from the top-left corner.
namespace detergent_symbol {

// The kinds that are poured (1 to KIND_COUNT - 1) each have a symbol; the
// empty slot (kind 0) has none.
inline constexpr int KIND_COUNT = 6;

// "Textures/Detergent/symbol_<kind>": the symbol alone, white in a dark
// outline, centred in a PICTURE_SIZE square.
inline constexpr int PICTURE_SIZE = 128;

// "Textures/Detergent/icon_<kind>" (ICON_SIZE square, on the detergent
// buttons and above the mix bar): the symbol on the bottle's body, in the
// ICON_SYMBOL_SIZE square centred on (ICON_SYMBOL_X, ICON_SYMBOL_Y).
inline constexpr int ICON_SIZE = 256;
inline constexpr float ICON_SYMBOL_X = 128, ICON_SYMBOL_Y = 166, ICON_SYMBOL_SIZE = 100;

// "Textures/Detergent/bottle_<kind>" (WRAP_SIZE square) wraps once round the
// pouring bottle, which hangs upside down: WRAP_SYMBOLS symbols, evenly
// round from u = 0 (the side facing the player), each WRAP_SYMBOL_WIDTH x
// WRAP_SYMBOL_HEIGHT pixels (the wrap is stretched sideways round the
// bottle, so these look square there), centred at WRAP_SYMBOL_Y and drawn
// upside down so they stand upright on the hanging bottle.
inline constexpr int WRAP_SIZE = 256;
inline constexpr int WRAP_SYMBOLS = 4;
inline constexpr float WRAP_SYMBOL_Y = 132, WRAP_SYMBOL_WIDTH = 40, WRAP_SYMBOL_HEIGHT = 94;

// On the mix bar, in bar units: the symbol's side, and the narrowest target
// segment that shows it (a narrower one is left plain rather than overrun).
inline constexpr float BAR_SYMBOL_SIZE = 104, BAR_SYMBOL_MIN_SEGMENT = 112;

}  // namespace detergent_symbol
