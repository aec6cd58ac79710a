// Backdrops and surfaces: the sky, a tiling lawn, the basket's wicker and rim,
// and the towelling of the laundry heap.
#include <algorithm>
#include <cmath>
#include <vector>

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

// Writes a tiling height field's tangent-space normals (image rows run down,
// tangent-space y points up the picture).
Canvas HeightToNormals(const std::vector<float>& h, int size, float strength) {
    Canvas n(size, size);
    auto H = [&](int x, int y) {
        return h[static_cast<size_t>((y + size) % size) * size + (x + size) % size];
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (H(x + 1, y) - H(x - 1, y)) * 0.5f * strength;
            const float dy = (H(x, y + 1) - H(x, y - 1)) * 0.5f * strength;
            n.Set(x, y, Color(glm::normalize(glm::vec3(-dx, dy, 1.0f)) * 0.5f + 0.5f, 1.0f));
        }
    return n;
}

void Basket(ArtWriter& out) {
    // Wicker: round weavers run across, passing over one upright stake and under
    // the next, every other row the other way round. Where a weaver dips under,
    // the stake shows in front of it. Tiles both ways.
    constexpr int SIZE = 512;
    constexpr int BAND = 32;   // weaver height
    constexpr int STAKE = 64;  // stake spacing
    constexpr float STAKE_HALF = 9.0f;
    const Color light = Hex("#ecbd78");
    const Color mid = Hex("#c98d4a");
    const Color dark = Hex("#6e3f1b");
    const Color stakeLight = Hex("#f3cf92");
    const Color stakeDark = Hex("#9a6432");
    Canvas c(SIZE, SIZE);
    std::vector<float> height(static_cast<size_t>(SIZE) * SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const int row = y / BAND;
            const float v = (y % BAND + 0.5f) / BAND;  // across the weaver
            const float across = 2.0f * v - 1.0f;
            const float round = std::sqrt(std::max(0.0f, 1.0f - across * across));
            // Over a stake at even multiples of STAKE on even rows, under it on odd ones.
            const float wave = 0.5f + 0.5f * std::cos(PI * (x + 0.5f) / STAKE + row * PI);
            const float weaver = round > 0.0f ? 0.25f + 0.35f * round + 0.4f * wave : 0.0f;
            // The nearest stake, a round upright rod.
            const float sx =
                std::fmod(x + 0.5f + STAKE * 0.5f, static_cast<float>(STAKE)) - STAKE * 0.5f;
            const float rod =
                std::sqrt(std::max(0.0f, 1.0f - (sx / STAKE_HALF) * (sx / STAKE_HALF)));
            const float stake = std::abs(sx) < STAKE_HALF ? 0.3f + 0.4f * rod : 0.0f;
            const float grain =
                0.88f +
                0.24f * Fbm(glm::vec2(x / 32.0f, (y % BAND) / 8.0f + row * 5.0f), 31, 3, 16);
            const float tint = 0.94f + 0.12f * (Hash(row, 7, 5) % 1000) / 1000.0f;
            Color col;
            if (stake > weaver) {
                col = Mix(stakeDark, stakeLight, rod);
                col = Color(glm::vec3(col) * (0.9f + 0.1f * grain), 1.0f);
                height[static_cast<size_t>(y) * SIZE + x] = stake;
            } else {
                const float shade = std::clamp(weaver, 0.0f, 1.0f);
                col = shade > 0.6f ? Mix(mid, light, (shade - 0.6f) / 0.4f)
                                   : Mix(dark, mid, shade / 0.6f);
                col = Color(glm::vec3(col) * grain * tint, 1.0f);
                height[static_cast<size_t>(y) * SIZE + x] = weaver;
            }
            c.Set(x, y, col);
        }
    out.Save(c, "Textures/Environment/basket", "tiling wicker weave for the basket's walls");
    out.Save(HeightToNormals(height, SIZE, 5.0f), "Textures/Environment/basket_normal",
             "tangent-space normals of the wicker weave", 3);
}

void BasketRim(ArtWriter& out) {
    // The rolled rim: two strands twisted round each other like a rope. u runs
    // along the rim, v once round its cross-section; tiles both ways.
    constexpr int SIZE = 128;
    constexpr float PERIOD = SIZE / 2.0f;  // two strands per tile
    const Color light = Hex("#f0c27f");
    const Color mid = Hex("#c78a46");
    const Color dark = Hex("#6a3c19");
    Canvas c(SIZE, SIZE);
    std::vector<float> height(static_cast<size_t>(SIZE) * SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float s = std::fmod(x + y + 1.0f, PERIOD) / PERIOD;  // across one strand
            const float round = std::sin(s * PI);
            const float grain = 0.9f + 0.2f * Fbm(glm::vec2(x / 16.0f, y / 16.0f), 41, 2, 8);
            const Color col = round > 0.55f ? Mix(mid, light, (round - 0.55f) / 0.45f)
                                            : Mix(dark, mid, round / 0.55f);
            c.Set(x, y, Color(glm::vec3(col) * grain, 1.0f));
            height[static_cast<size_t>(y) * SIZE + x] = std::sqrt(round);
        }
    out.Save(c, "Textures/Environment/basket_rim",
             "tiling twisted-cane braid for the basket's rim");
    out.Save(HeightToNormals(height, SIZE, 3.0f), "Textures/Environment/basket_rim_normal",
             "tangent-space normals of the rim braid", 3);
}

void LaundryFabric(ArtWriter& out) {
    // Soft towelling, near white: the heap in the basket tints it per garment.
    constexpr int SIZE = 256;
    Canvas c(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            const float loops = ValueNoise(p / 4.0f, 51, SIZE / 4);
            const float folds = Fbm(p / 64.0f, 52, 3, 4);
            const float shade = 0.8f + 0.1f * loops + 0.12f * folds;
            c.Set(x, y, Color(glm::vec3(shade), 1.0f));
        }
    out.Save(c, "Textures/Environment/laundry_fabric", "tiling towelling for the laundry heap");
}

}  // namespace

void GenerateEnvironment(Tasks& tasks) {
    tasks.push_back(Sky);
    tasks.push_back(Grass);
    tasks.push_back(Basket);
    tasks.push_back(BasketRim);
    tasks.push_back(LaundryFabric);
}

}  // namespace artgen
