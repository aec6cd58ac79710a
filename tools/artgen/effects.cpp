// Particle pictures: soft dots, soap bubbles, balloons, confetti, sparkles,
// droplets. Most are white so particle colours can tint them.
#include <cmath>

#include "generators.h"
#include "noise.h"
#include "shapes.h"
#include "style.h"

namespace artgen {

namespace {

// Paints the particle textures and saves them under Textures/Effects. GenerateEffects pushes each
// painter function as a task, and each one creates its own canvases and, where needed, its own
// fixed-seed random generator, so tasks share no mutable state. Smooth falloffs are computed pixel
// by pixel, while solid pieces are built from shapes and layered from back to front. Pieces meant
// for tinting stay between white and light grey, because a tint multiplies what is there.
constexpr float PI = 3.14159265358979f;

void SoftParticles(ArtWriter& out) {
    {
        Canvas c(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // Distance from the pixel's centre to the middle, scaled to reach 1 at 62 px. That
                // leaves a clear margin before the canvas edge at 64.
                const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - 64.0f) / 62.0f;
                // The exponential alone would still be about 0.02 at d = 1, so the linear ramp
                // brings it down to zero. Halfway out, alpha is 0.37 * 0.5 * 1.1, about 0.2; in
                // the middle it passes 1, hence the min below.
                const float a = std::exp(-d * d * 4.0f) * std::clamp(1.0f - d, 0.0f, 1.0f) * 1.1f;
                if (a > 0.0f) c.Set(x, y, Color(1, 1, 1, std::min(a, 1.0f)));
            }
        out.Save(c, "Textures/Effects/particle_soft", "soft round particle, white");
    }
    {
        // Steam and dust: a lumpy soft puff.
        Canvas c(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const glm::vec2 p(x + 0.5f, y + 0.5f);
                const float d = glm::length(p - 64.0f) / 60.0f;
                const float n = Fbm(p / 26.0f, 9, 3);
                // The ramp stays full up to d = 0.375, then falls to zero at 60 px. Noise from 0
                // to 1 scales it by 0.45 to 1.2, which makes the lumps and needs the cap at 1.
                const float a = std::clamp((1.0f - d) * 1.6f, 0.0f, 1.0f) * (0.45f + 0.75f * n);
                if (a > 0.0f) c.Set(x, y, Color(1, 1, 1, std::min(a, 1.0f)));
            }
        out.Save(c.Blurred(2.0f), "Textures/Effects/puff", "steam puff, white");
    }
    {
        Canvas c(128, 128);
        // Black fading from alpha 0x66, which is 0.4, to nothing at the rim.
        Fill(c, Circle({64, 64}, 56), Radial({64, 64}, 56, Hex("#00000066"), Hex("#00000000")), 2);
        out.Save(c, "Textures/Effects/shadow_blob", "soft contact shadow");
    }
}

void Bubbles(ArtWriter& out) {
    Canvas c(128, 128);
    DrawBubble(c, {64, 64}, 58);
    out.Save(c, "Textures/Effects/bubble", "soap bubble");
    Canvas foam(128, 128);
    Rng rng(3);
    // Centres from 30 to 98 with radii up to 26 keep the cluster inside 4 to 124, so no bubble is
    // cut off.
    for (int i = 0; i < 9; ++i)
        DrawBubble(foam, {rng.Range(30.0f, 98.0f), rng.Range(30.0f, 98.0f)},
                   rng.Range(12.0f, 26.0f));
    out.Save(foam, "Textures/Effects/foam", "cluster of small bubbles");
}

void Balloon(ArtWriter& out) {
    // White with shading, so the particle colour decides the balloon colour.
    Canvas c(128, 192);
    const Shape body =
        SmoothUnion(Ellipse({64, 70}, {50, 58}), Polygon({{50, 120}, {78, 120}, {64, 134}}), 8);
    // The string goes first so that the knot covers its upper end.
    Dashed(c, Curve({64, 136}, {48, 160}, {66, 190}), 100, 0, 3, WithAlpha(Hex("#5a5a6a"), 0.9f));
    // The body grown by 4 px, then covered by the body itself, leaves a 4 px outline.
    Fill(c, Offset(body, 4), WithAlpha(Hex("#6a6a7a"), 0.9f));
    Fill(c, body, Radial({50, 48}, 90, Hex("#ffffff"), Hex("#b9b9c4")));
    Fill(c, RoundRect({64, 136}, {8, 4}, 3), Hex("#9a9aa8"));
    Fill(c, Rotate(Ellipse({42, 44}, {10, 20}), {42, 44}, 30), WithAlpha(Color(1.0f), 0.9f), 2);
    out.Save(c, "Textures/Effects/balloon", "balloon, white to be tinted");
}

void Confetti(ArtWriter& out) {
    // The sheet below picks from this array by index, so the order matters and its modulus of 4
    // must match the length.
    const std::pair<const char*, Shape> shapes[] = {
        {"confetti_rect", RoundRect({32, 32}, {14, 24}, 3)},
        {"confetti_circle", Circle({32, 32}, 20)},
        {"confetti_star", Star({32, 33}, 27, 12, 5)},
        {"confetti_triangle", Offset(Polygon({{32, 10}, {54, 50}, {10, 50}}), 2)},
    };
    for (const auto& [name, shape] : shapes) {
        Canvas c(64, 64);
        Fill(c, shape, Linear({0, 8}, {0, 56}, Color(1.0f), Hex("#dcdcdc")));
        // A lighter upper part, inset 4 px from the edge. The half-plane has no extent of its own,
        // so it borrows the shape's bounds.
        Fill(c, Intersect(Offset(shape, -4), HalfPlane({0, 28}, {0, 1}, shape.bounds)),
             WithAlpha(Color(1.0f), 0.6f));
        out.Save(c, std::string("Textures/Effects/") + name, "confetti piece, white to be tinted");
    }
    {
        // A ribbon curl.
        Canvas c(64, 64);
        std::vector<glm::vec2> pts;
        for (int i = 0; i <= 40; ++i) {
            const float t = i / 40.0f;
            pts.push_back({10 + 44 * t, 32 + 14 * std::sin(t * 2 * PI * 1.2f)});
        }
        // Forty short capsules follow the wave; their round ends overlap and close the joints.
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            Fill(c, Capsule(pts[i], pts[i + 1], 5), Color(1.0f));
        out.Save(c, "Textures/Effects/confetti_ribbon", "confetti ribbon, white to be tinted");
    }
    {
        // Coloured sheet for particle systems that pick a cell: 4 x 4 cells of 64.
        Canvas sheet(256, 256);
        const Color colours[] = {Palette::PINK,   Palette::YELLOW, Palette::SKY, Palette::GREEN,
                                 Palette::ORANGE, Palette::PURPLE, Palette::RED, Palette::MINT};
        for (int cell = 0; cell < 16; ++cell) {
            const glm::vec2 o((cell % 4) * 64.0f, (cell / 4) * 64.0f);
            // Steps of 3 through 8 colours visit each one before repeating, so only cells 8 apart
            // share a colour. Cell 6 gets 18 % 8 = 2, SKY.
            const Color col = colours[(cell * 3) % 8];
            // Adding the row shifts the sequence by one on each line, so columns do not repeat a
            // shape. Cell 6 gives (6 + 1) % 4 = 3, the triangle.
            const Shape s = std::get<1>(shapes[(cell + cell / 4) % 4]);
            // Moved into its cell first, then turned about the cell's centre. The farthest corner,
            // the triangle's, is about 30.4 px from that centre, so no angle pushes a piece into a
            // neighbouring cell.
            const Shape placed = Rotate(Translate(s, o), o + 32.0f, cell * 23.0f);
            // The gradient follows the cell, not the rotation, so all pieces are lighter at the
            // top.
            Fill(sheet, placed,
                 Linear(o + glm::vec2(0, 8), o + glm::vec2(0, 56), Lighten(col, 0.15f),
                        Darken(col, 0.12f)));
        }
        out.Save(sheet, "Textures/Effects/confetti_sheet", "coloured confetti, 4 x 4 cells of 64");
    }
}

void Sparkle(ArtWriter& out) {
    Canvas c(128, 128);
    Fill(c, Circle({64, 64}, 40),
         Radial({64, 64}, 40, WithAlpha(Color(1.0f), 0.55f), WithAlpha(Color(1.0f), 0.0f)), 2);
    Fill(c, Star({64, 64}, 60, 9, 4), Color(1.0f), 1.5f);
    Fill(c, Star({64, 64}, 30, 6, 4, -45), WithAlpha(Color(1.0f), 0.8f), 1.5f);
    out.Save(c, "Textures/Effects/sparkle", "twinkle, white");
}

void Droplet(ArtWriter& out) {
    Canvas c(64, 64);
    // The triangle's base at y 30 lies inside the circle, so only its sides and tip show. The drop
    // runs from y 4 to 56, the same span as the gradient.
    const Shape drop = SmoothUnion(Circle({32, 38}, 18), Polygon({{32, 4}, {44, 30}, {20, 30}}), 6);
    Fill(c, drop, Linear({0, 4}, {0, 56}, Hex("#ffffff"), Hex("#cfd8e6")));
    Fill(c, Rotate(Ellipse({25, 36}, {4, 8}), {25, 36}, 20), WithAlpha(Color(1.0f), 0.95f), 1.5f);
    out.Save(c, "Textures/Effects/droplet", "liquid droplet, white to be tinted");
}

}  // namespace

void GenerateEffects(Tasks& tasks) {
    tasks.push_back(SoftParticles);
    tasks.push_back(Bubbles);
    tasks.push_back(Balloon);
    tasks.push_back(Confetti);
    tasks.push_back(Sparkle);
    tasks.push_back(Droplet);
}

}  // namespace artgen
