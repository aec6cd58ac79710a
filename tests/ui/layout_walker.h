#pragma once
// One walk over everything the canvases show now, checking what a player
// reads and touches:
// - every visible text (a label's laid-out lines, or a picture that is text:
//   praise, captions, button lettering, the logo) lies inside the screen's
//   safe area and inside its own panel (the topmost picture under its
//   middle), and no two texts overlap;
// - every button, toggle and tap target, and every tool the player drags,
//   is at least 120 units of the 1080 x 1920 reference (48 dp on a 5.5-inch
//   1080 x 1920 phone) on its shorter side;
// - a label's text contrast against what is behind it meets WCAG AA: 4.5:1,
//   or 3:1 for large text (60 units and up: 24 dp, 18 pt).
//
// The backdrop is sampled: at points spread over the text, the pictures
// drawn before the label are composited from their own pixels (sprite,
// slices, tint, canvas-group alpha, clipping). Where the UI leaves the 3D
// world showing through, the world is taken as black and as white and the
// worse of the two counts. A solid outline (3 units or more, at least 60 %
// opaque) is the glyphs' own backdrop. Text behind a modal shade or a panel
// (at least half covered) is not read by the player and is left out.
// Pictures of text carry their own outline art; they get the placement
// rules, not the contrast rule.
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace layout_check {

struct Fault {
    std::string rule;  // "outside the safe area", "outside its panel", "overlap", ...
    std::string text;  // the text (or the picture's name, or the control's object name)
    std::string detail;
};

struct Rules {
    float minTargetUnits = 120.0f;
    float textContrast = 4.5f;
    float largeTextContrast = 3.0f;
    float largeTextUnits = 60.0f;
    // Controls by object name that the target rule leaves alone: the
    // developer build's frame-rate button keeps its specified 100 x 100.
    std::set<std::string> exempt{"FpsButton"};
};

// The relative luminance contrast of two opaque colours (1 to 21).
float ContrastRatio(float r1, float g1, float b1, float r2, float g2, float b2);

// Checks the world's UI as laid out now. `tools` are objects the player drags
// (their rendered meshes give the size on screen).
std::vector<Fault> Check(engine::World& world, const std::vector<engine::GameObject*>& tools = {},
                         const Rules& rules = {});

std::string Describe(const Fault& fault);

}  // namespace layout_check
