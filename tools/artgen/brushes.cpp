// Paint brushes: the iron's soleplate (a flat normal under a soft edge) and the
// stain shapes that dirty the garments of the stain game. Brush colour comes
// from the painter, so the stains are white with their shape in alpha.
#include <cmath>

#include "generators.h"
#include "noise.h"
#include "shapes.h"

namespace artgen {

namespace {

constexpr float PI = 3.14159265358979f;

// The soleplate points up the picture, the way the iron faces.
Shape Soleplate(float size) {
    const float s = size / 256.0f;
    auto P = [s](float x, float y) { return glm::vec2(x, y) * s; };
    return Offset(Polygon({P(128, 26), P(160, 58), P(188, 110), P(200, 172), P(198, 214),
                           P(58, 214), P(56, 172), P(68, 110), P(96, 58)}),
                  12.0f * s);
}

// Alpha ramps from 0 at the edge to 1 `feather` pixels inside.
Canvas SoftMask(const Shape& shape, int size, float feather, glm::vec3 rgb) {
    Canvas c(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = shape(glm::vec2(x + 0.5f, y + 0.5f));
            const float t = std::clamp(-d / feather, 0.0f, 1.0f);
            const float a = t * t * (3.0f - 2.0f * t);
            if (a > 0.0f) c.Set(x, y, Color(rgb, a));
        }
    return c;
}

void IronBrush(ArtWriter& out) {
    constexpr int SIZE = 256;
    const Shape plate = Soleplate(SIZE);
    // Colour 128,128,255 exactly at full alpha: the pressed normal.
    const glm::vec3 flat(128 / 255.0f, 128 / 255.0f, 1.0f);
    out.Save(
        SoftMask(plate, SIZE, 28.0f, flat), "Textures/Brushes/iron_brush_normal",
        "flat normal 128,128,255 under a soft soleplate edge; centre pixel is the pressed colour");
    out.Save(SoftMask(plate, SIZE, 28.0f, glm::vec3(1.0f)), "Textures/Brushes/iron_brush",
             "white soleplate shape with a soft edge");
}

// A blob whose radius wanders with the angle, with droplets around it.
Shape Blob(glm::vec2 c, float radius, float wobble, int lobes, uint32_t seed) {
    Rng rng(seed);
    float phase[4];
    float amp[4];
    for (int i = 0; i < 4; ++i) {
        phase[i] = rng.Range(0.0f, 2 * PI);
        amp[i] = rng.Range(0.4f, 1.0f) / (i + 1);
    }
    Shape body{[=](glm::vec2 p) {
                   const glm::vec2 d = p - c;
                   const float a = std::atan2(d.y, d.x);
                   float r = radius;
                   for (int i = 0; i < 4; ++i)
                       r += wobble * amp[i] * std::sin(a * (lobes + i * 2) + phase[i]);
                   return (glm::length(d) - r) * 0.8f;
               },
               {c - radius - wobble * 2, c + radius + wobble * 2}};
    return Wobble(body, 2.5f, 0.06f, seed + 1);
}

void Stain(ArtWriter& out, const char* name, const Shape& shape, uint32_t seed) {
    constexpr int SIZE = 256;
    Canvas c(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            const float d = shape(p);
            if (d > 1.0f) continue;
            const float edge = std::clamp(0.5f - d, 0.0f, 1.0f);
            // Dried rim: denser at the edge, a little patchy inside.
            const float rim = std::exp(-std::max(-d, 0.0f) / 7.0f);
            const float patch = 0.78f + 0.14f * Fbm(p / 22.0f, seed, 3);
            const float a = edge * std::clamp(patch + 0.25f * rim, 0.0f, 1.0f);
            c.Set(x, y, Color(1, 1, 1, a));
        }
    out.Save(c, std::string("Textures/Stains/") + name, "stain brush: white, shape in alpha");
}

}  // namespace

void GenerateBrushes(Tasks& tasks) {
    tasks.push_back(IronBrush);

    // Splash: an uneven blob thrown one way, with a couple of runs off its
    // leading edge and droplets flung after it, big near and small far.
    tasks.push_back([](ArtWriter& out) {
        std::vector<Shape> parts = {Blob({112, 134}, 58, 16, 3, 101),
                                    Blob({146, 112}, 34, 9, 4, 102)};
        const glm::vec2 from(150, 118);
        Rng rng(7);
        for (int i = 0; i < 9; ++i) {
            // Within about 50 degrees of the throw (up and to the right).
            const float a = -0.55f + rng.Range(-0.85f, 0.85f);
            const float r = rng.Range(58.0f, 108.0f);
            const glm::vec2 d(std::cos(a), std::sin(a));
            const float size = rng.Range(4.0f, 9.0f) * (1.3f - r / 140.0f);
            if (i < 3)  // a run: a tapering streak from the blob outward
                parts.push_back(Capsule(from + d * 30.0f, from + d * (r - 6.0f), size * 0.6f));
            parts.push_back(Blob(from + d * r, size, size * 0.25f, 3, 110 + i));
        }
        Stain(out, "stain_splash", Wobble(Union(parts), 2.0f, 0.08f, 12), 11);
    });
    // Drip: an uneven patch whose paint ran down the cloth in three runs of
    // different lengths, each ending in a bead.
    tasks.push_back([](ArtWriter& out) {
        Shape drip = Blob({124, 82}, 56, 13, 3, 202);
        struct Run {
            float x, top, bottom, width;
        };
        for (const Run& run : {Run{96, 96, 186, 9}, Run{132, 110, 232, 12}, Run{160, 92, 158, 7}}) {
            const Shape body = Capsule({run.x, run.top}, {run.x + 3.0f, run.bottom}, run.width);
            const Shape bead = Circle({run.x + 3.0f, run.bottom + 2.0f}, run.width * 1.45f);
            drip = SmoothUnion(drip, Union(body, bead), 10);
        }
        Stain(out, "stain_drop", Wobble(drip, 2.5f, 0.07f, 21), 23);
    });
    // Smudge: a long rubbed streak.
    tasks.push_back([](ArtWriter& out) {
        Stain(out, "stain_smudge",
              Rotate(SmoothUnion(Blob({92, 128}, 52, 8, 4, 303), Capsule({92, 128}, {196, 118}, 34),
                                 24),
                     {128, 128}, -24),
              37);
    });
    // Spatter: clustered dots of different sizes.
    tasks.push_back([](ArtWriter& out) {
        std::vector<Shape> dots;
        Rng rng(99);
        for (int i = 0; i < 16; ++i) {
            const float a = rng.Range(0.0f, 2 * PI);
            const float r = std::sqrt(rng.Range(0.0f, 1.0f)) * 84.0f;
            dots.push_back(Blob(glm::vec2(128, 128) + r * glm::vec2(std::cos(a), std::sin(a)),
                                rng.Range(10.0f, 30.0f) * (1.2f - r / 120.0f), 3, 3,
                                400 + static_cast<uint32_t>(i)));
        }
        Stain(out, "stain_spatter", Union(dots), 41);
    });
}

}  // namespace artgen
