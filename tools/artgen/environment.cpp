// Backdrops and surfaces: the sky, a tiling lawn and the basket's wicker.
#include <cmath>

#include "generators.h"
#include "noise.h"
#include "shapes.h"
#include "style.h"

namespace artgen {

namespace {

constexpr float PI = 3.14159265358979f;

void Sky(ArtWriter& out) {
    constexpr int W = 512, H = 1024;
    Canvas c(W, H);
    Fill(c, RoundRect({W / 2.0f, H / 2.0f}, {W / 2.0f + 4, H / 2.0f + 4}, 0),
         Linear3({0, 0}, {0, H}, Hex("#55b8ff"), Hex("#9fdcff"), Hex("#e6f7ff")), 1);
    // Sun glow in the upper right.
    Fill(c, Circle({430, 120}, 220),
         Radial({430, 120}, 220, WithAlpha(Hex("#fffbe0"), 0.55f), WithAlpha(Hex("#fffbe0"), 0.0f)),
         2);
    DrawCloud(c, {120, 170}, 200, 0.95f);
    DrawCloud(c, {390, 360}, 150, 0.9f);
    DrawCloud(c, {170, 560}, 240, 0.85f);
    DrawCloud(c, {440, 760}, 170, 0.7f);
    out.Save(c, "Textures/Environment/sky", "portrait sky backdrop with clouds");
}

// Draws `f` at p and at its copies across the tile edges.
template <class F>
void Wrapped(glm::vec2 p, float reach, int size, F&& f) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const glm::vec2 q = p + glm::vec2(dx * size, dy * size);
            if (q.x < -reach || q.y < -reach || q.x > size + reach || q.y > size + reach) continue;
            f(q);
        }
}

void Grass(ArtWriter& out) {
    constexpr int SIZE = 512;
    Canvas c(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            const float n = Fbm(p / 64.0f, 5, 3, 8);  // period 8 cells of 64 = the tile
            c.Set(x, y, Mix(Hex("#5cc94a"), Hex("#8fe05e"), n));
        }
    Rng rng(21);
    for (int i = 0; i < 1500; ++i) {
        const glm::vec2 p(rng.Range(0.0f, SIZE * 1.0f), rng.Range(0.0f, SIZE * 1.0f));
        const float len = rng.Range(9.0f, 20.0f);
        const float lean = rng.Range(-0.5f, 0.5f);
        const Color col = rng.Range(0, 3) == 0 ? Hex("#b4f27a") : Hex("#3fa83a");
        Wrapped(p, 24, SIZE, [&](glm::vec2 q) {
            Fill(c, Capsule(q, q + glm::vec2(lean * len, -len), 1.6f), WithAlpha(col, 0.8f));
        });
    }
    // A few tiny flowers.
    for (int i = 0; i < 14; ++i) {
        const glm::vec2 p(rng.Range(0.0f, SIZE * 1.0f), rng.Range(0.0f, SIZE * 1.0f));
        const Color petal = i % 2 ? Hex("#ffffff") : Hex("#ffe45c");
        Wrapped(p, 12, SIZE, [&](glm::vec2 q) {
            for (int k = 0; k < 5; ++k) {
                const float a = k * 2 * PI / 5;
                Fill(c, Circle(q + 4.5f * glm::vec2(std::cos(a), std::sin(a)), 3.2f), petal);
            }
            Fill(c, Circle(q, 2.6f), Hex("#ff9d2e"));
        });
    }
    out.Save(c, "Textures/Environment/grass", "tiling lawn");
}

void Basket(ArtWriter& out) {
    // Over-under wicker: horizontal weavers around vertical stakes, tiling.
    constexpr int SIZE = 512;
    constexpr int BAND = 32;   // weaver height
    constexpr int STAKE = 64;  // stake spacing
    Canvas c(SIZE, SIZE, Hex("#6b3f1d"));
    const Color light = Hex("#e8b46f");
    const Color mid = Hex("#cf9450");
    const Color dark = Hex("#8f5a2b");
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const int row = y / BAND;
            const float v = (y % BAND + 0.5f) / BAND;  // across the weaver
            const int col = x / STAKE;
            const float u = (x % STAKE + 0.5f) / STAKE;  // along one over or under
            const bool over = ((row + col) % 2) == 0;
            // The weaver dips behind the stake where it goes under.
            const float dip = over ? 0.0f : std::sin(u * PI);
            const float edge = std::min(v, 1.0f - v);
            if (edge < 0.06f) continue;      // gap between weavers
            float shade = std::sin(v * PI);  // round cross-section
            shade *= 1.0f - 0.45f * dip;
            const float grain = 0.9f + 0.2f * Fbm(glm::vec2(x / 32.0f, y / 4.0f), 31, 2, 16);
            Color col3 = shade > 0.7f ? Mix(mid, light, (shade - 0.7f) / 0.3f)
                                      : Mix(dark, mid, shade / 0.7f);
            col3 = Color(glm::vec3(col3) * grain, 1.0f);
            c.Set(x, y, col3);
        }
    // Stakes show between the weavers where the weaver passes under.
    for (int row = 0; row < SIZE / BAND; ++row)
        for (int col = 0; col < SIZE / STAKE; ++col) {
            if ((row + col) % 2 == 0) continue;
            const float cx = col * STAKE + STAKE * 0.5f;
            const float cy = row * BAND + BAND * 0.5f;
            const Shape stake = RoundRect({cx, cy}, {9, BAND * 0.5f + 1}, 4);
            Fill(c, Offset(stake, 2), WithAlpha(Hex("#5a3214"), 0.8f));
            Fill(c, stake, Linear({cx - 9, 0}, {cx + 9, 0}, mid, light));
        }
    out.Save(c, "Textures/Environment/basket", "tiling wicker weave for the basket");
}

}  // namespace

void GenerateEnvironment(Tasks& tasks) {
    tasks.push_back(Sky);
    tasks.push_back(Grass);
    tasks.push_back(Basket);
}

}  // namespace artgen
