// The mix mini-game's room: wall tiles, the wooden counter, the tub's back
// panel and front glass, the fill-line marker, and the washing machine's
// front with its round door.
#include <cmath>

#include "generators.h"
#include "noise.h"
#include "shapes.h"
#include "style.h"

namespace artgen {

namespace {

// Each tile fills a 128 px cell with a half size of 59, leaving 5 px free on every side.
// Neighbours are therefore 10 px apart, and the 5 px left at the picture's edges joins up to the
// same 10 px when the texture repeats.
void WallTiles(ArtWriter& out) {
    constexpr int SIZE = 256;
    Canvas c(SIZE, SIZE, Hex("#cfe3ea"));
    for (int ty = 0; ty < 2; ++ty)
        for (int tx = 0; tx < 2; ++tx) {
            const glm::vec2 centre(64 + tx * 128.0f, 64 + ty * 128.0f);
            const Shape tile = RoundRect(centre, {59, 59}, 8);
            Fill(c, tile,
                 Linear(centre - glm::vec2(0, 60), centre + glm::vec2(0, 60), Hex("#f4fbfd"),
                        Hex("#dcecf2")));
            Fill(c,
                 Intersect(tile,
                           Capsule(centre + glm::vec2(-40, -44), centre + glm::vec2(30, -44), 4)),
                 WithAlpha(Color(1.0f), 0.7f));
        }
    out.Save(c, "Textures/Game2/wall_tiles", "tiling wall tiles, 2 x 2");
}

// The noise point moves one unit per 48 px across but one per 6 px down, which stretches the grain
// along the planks. Adding plank * 7 makes the grain jump at each 64 px boundary, so it doesn't
// run on from one plank into the next.
void CounterWood(ArtWriter& out) {
    constexpr int SIZE = 256;
    Canvas c(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const int plank = y / 64;
            const float grain = Fbm(glm::vec2(x / 48.0f, y / 6.0f + plank * 7.0f), 11, 4, 0);
            Color col = Mix(Hex("#d9a56b"), Hex("#b97b44"), grain);
            // Replaces the grain on the first two rows of each plank with a dark seam, so this
            // must come after the mix.
            if (y % 64 < 2) col = Hex("#8a5630");
            c.Set(x, y, col);
        }
    out.Save(c, "Textures/Game2/counter_wood", "wooden counter planks");
}

void TubBack(ArtWriter& out) {
    Canvas c(512, 256);
    // The half size of 260 x 132 overshoots the 512 x 256 canvas by 4 px on each side, which keeps
    // the soft edge of the fill out of the picture.
    Fill(c, RoundRect({256, 128}, {260, 132}, 0),
         Linear({0, 0}, {0, 256}, Hex("#e9f7ff"), Hex("#b9dcf5")));
    // The fixed seed repeats the same bubbles on every run. An extra draw from rng inside the loop
    // would move all the bubbles after it. Centres stay 20 px from the edges, more than the
    // largest radius of 16.
    Rng rng(5);
    for (int i = 0; i < 14; ++i)
        DrawBubble(c, {rng.Range(20.0f, 492.0f), rng.Range(20.0f, 236.0f)}, rng.Range(6.0f, 16.0f),
                   0.6f);
    out.Save(c, "Textures/Game2/tub_back", "tub back panel");
}

void TubGlass(ArtWriter& out) {
    constexpr int W = 512, H = 512;
    Canvas c(W, H);
    // Clear glass: a faint tint, a frame, and two highlight streaks.
    Fill(c, RoundRect({W / 2.0f, H / 2.0f}, {W / 2.0f - 6, H / 2.0f - 6}, 18),
         WithAlpha(Hex("#dff4ff"), 0.10f));
    // A 10 px line centred 10 px inside the canvas covers 5 to 15 px from the edge, so it hides
    // the rim of the tint, which ends at 6 px.
    Stroke(c, RoundRect({W / 2.0f, H / 2.0f}, {W / 2.0f - 10, H / 2.0f - 10}, 18),
           WithAlpha(Hex("#ffffff"), 0.75f), 10);
    // The last argument is the edge softness. Values of 4 to 6 px blur the streaks into
    // reflections instead of crisp bars.
    Fill(c, Capsule({60, 70}, {40, 330}, 10), WithAlpha(Color(1.0f), 0.45f), 6);
    Fill(c, Capsule({88, 60}, {76, 200}, 5), WithAlpha(Color(1.0f), 0.35f), 4);
    Fill(c, Capsule({470, 300}, {456, 450}, 7), WithAlpha(Color(1.0f), 0.3f), 5);
    out.Save(c, "Textures/Game2/tub_glass", "front glass of the tub, mostly clear");
}

void LevelMarker(ArtWriter& out) {
    Canvas c(256, 32);
    // The corner radius equals the half height of 9, so both ends are full half circles.
    Fill(c, RoundRect({128, 16}, {122, 9}, 9), Color(1.0f));
    Stroke(c, RoundRect({128, 16}, {122, 9}, 9), WithAlpha(Palette::OUTLINE, 0.6f), 3);
    out.Save(c, "Textures/Game2/level_marker", "fill-line marker, white to be tinted");
}

// Paints from back to front, so later shapes cover earlier ones. The door spans y 130 to 530 and
// the control strip ends at 106; moving either one uses up that 24 px gap.
void WasherFront(ArtWriter& out) {
    constexpr int W = 512, H = 576;
    Canvas c(W, H);
    Fill(c, RoundRect({W / 2.0f, H / 2.0f}, {W / 2.0f - 4, H / 2.0f - 4}, 36),
         Linear({0, 0}, {0, H}, Hex("#ffffff"), Hex("#e3e9f2")));
    Stroke(c, RoundRect({W / 2.0f, H / 2.0f}, {W / 2.0f - 6, H / 2.0f - 6}, 36), Palette::OUTLINE,
           6);
    // Control strip: the drawer, a dial and two lights.
    Fill(c, RoundRect({W / 2.0f, 62}, {W / 2.0f - 22, 44}, 16), Hex("#dce6f3"));
    // A shadowOffset of 0 makes Sticker skip the shadow, so the drawer looks flush while the dial,
    // with 3, stands out.
    Sticker(c, RoundRect({128, 62}, {96, 30}, 10),
            {.fill = Hex("#f4f8ff"), .outlineWidth = 4, .shadowOffset = 0, .gloss = 0.3f});
    Sticker(c, Circle({380, 62}, 30),
            {.fill = Hex("#9fd3ff"), .outlineWidth = 4, .shadowOffset = 3, .gloss = 0.5f});
    Fill(c, Circle({300, 50}, 9), Hex("#5ccf5a"));
    Fill(c, Circle({300, 78}, 9), Hex("#ffd23f"));
    // Door: chrome ring around the dark drum.
    const glm::vec2 door(W / 2.0f, 330);
    Fill(
        c, Circle(door, 200),
        Linear(door - glm::vec2(0, 200), door + glm::vec2(0, 200), Hex("#eef2f8"), Hex("#aab4c4")));
    Stroke(c, Circle(door, 200), Palette::OUTLINE, 6);
    // The 160 px drum is painted over the 200 px disc, and the 40 px left showing is the chrome
    // ring.
    Fill(c, Circle(door, 160), Radial(door, 160, Hex("#50607a"), Hex("#2a3346")));
    Stroke(c, Circle(door, 160), Palette::OUTLINE, 5);
    out.Save(c, "Textures/Game2/washer_front", "washing machine front with the drum");
}

void DoorGlass(ArtWriter& out) {
    constexpr int S = 256;
    Canvas c(S, S);
    const glm::vec2 m(S / 2.0f, S / 2.0f);
    Fill(c, Circle(m, 124), WithAlpha(Hex("#bfe6ff"), 0.16f));
    Stroke(c, Circle(m, 122), WithAlpha(Hex("#ffffff"), 0.8f), 6);
    // As placed, this streak reaches about 103 px from the centre, so the 118 px circle cuts
    // nothing off. It only matters if the streak is moved or widened towards the ring, whose inner
    // edge is at 119.
    Fill(c, Intersect(Circle(m, 118), Capsule({70, 60}, {40, 150}, 12)),
         WithAlpha(Color(1.0f), 0.45f), 6);
    Fill(c, Intersect(Circle(m, 118), Capsule({104, 44}, {92, 76}, 6)),
         WithAlpha(Color(1.0f), 0.4f), 4);
    out.Save(c, "Textures/Game2/door_glass", "washer door glass, mostly clear");
}

}  // namespace

// Only queues the functions; the drawing happens later on main's worker threads. Each one paints
// its own canvas and shares just the ArtWriter, so their order doesn't matter. A new picture has
// to be added here to be drawn.
void GenerateLaundryRoom(Tasks& tasks) {
    tasks.push_back(WallTiles);
    tasks.push_back(CounterWood);
    tasks.push_back(TubBack);
    tasks.push_back(TubGlass);
    tasks.push_back(LevelMarker);
    tasks.push_back(WasherFront);
    tasks.push_back(DoorGlass);
}

}  // namespace artgen
