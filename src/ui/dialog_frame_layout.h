#pragma once
// Where the dialog frame picture ("Textures/UI/dialog_frame") puts its parts.
// The art generator draws by these numbers and the option screen lays its
// panels out by them. Picture pixels, which are canvas units when the frame
// is drawn sliced; distances from the picture's edges. The game reads the
// slice insets from the picture itself (they ship beside it).
namespace dialog_frame {

inline constexpr int WIDTH = 600, HEIGHT = 520;
// The content area: everything inside these insets stretches.
inline constexpr int INSET_LEFT = 80, INSET_TOP = 252, INSET_RIGHT = 80, INSET_BOTTOM = 220;
// The caption band, from the top edge, and the stitched seam across it.
inline constexpr float BAND_TOP = 16, BAND_BOTTOM = 196;
inline constexpr float SEAM_Y = 42;
// The footer under the content's piping holds the Close button, centred this
// far above the bottom edge.
inline constexpr float FOOTER_CENTRE = 110;

}  // namespace dialog_frame
