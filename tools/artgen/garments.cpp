// Garments (colour picture with the cloth in its alpha) and their wrinkle
// normal maps. The iron presses a wrinkled pixel when it paints the flat
// normal over it, so the maps keep most of the cloth visibly crumpled.
#include <cmath>
#include <cstdio>

#include "generators.h"
#include "noise.h"
#include "shapes.h"

namespace artgen {

namespace {

// Paints four garments, each on its own 512-pixel square canvas, and derives a wrinkle normal map
// from the finished picture. A painter fills the dark outline and the body, adds trims, runs
// ApplyFabric over them and ends with SaveGarment. That order matters: trims painted after the
// fabric pass would stay flat, and the wrinkles read the picture's alpha to learn where cloth
// lies. Each painter keeps its canvas and random state local, so the queued tasks can run in any
// order.
constexpr int SIZE = 512;
// Width in pixels of the dark ring around a garment. It lies outside the body shape, so a body
// needs at least this much room to the canvas edge.
constexpr float OUTLINE = 6.0f;

// The name becomes the file stem and the label in the printed report. The seed feeds both the
// fabric mottling and the wrinkles, so changing it alters both pictures.
struct Garment {
    const char* name;
    Shape body;  // the cloth, without its outline
    Color base;
    uint32_t seed;
};

// Soft shading and a woven grain over what is painted inside the body.
void ApplyFabric(Canvas& c, const Shape& body, uint32_t seed, float grain) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            glm::vec4& px = c.At(x, y);
            // Empty pixels stay empty. Alpha is never changed here, so the silhouette that
            // WrinkleNormals reads is the one the painter left.
            if (px.a <= 0.0f) continue;
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            const float d = body(p);
            if (d > 0.0f) continue;  // the outline keeps its flat colour
            // The body function is negative inside, so -d is the depth in pixels. Brightness rises
            // from 0.9 at the edge to 1.0 at 45 pixels deep; at 22.5 pixels it is 0.95. This makes
            // the cloth look slightly padded.
            const float puff = 0.9f + 0.1f * std::clamp(-d / 45.0f, 0.0f, 1.0f);
            const float mottle = 0.96f + 0.08f * Fbm(p / 40.0f, seed, 3);
            // The product of sines stays within -1 to 1, so grain is the largest relative change:
            // 0.025 gives at most 2.5 percent either way. The pattern repeats about every 3.3
            // pixels.
            const float weave = 1.0f + grain * (std::sin(x * 1.9f) * std::sin(y * 1.9f));
            const float k = puff * mottle * weave;
            // Colour is held at or below alpha, as premultiplied colour requires. At alpha 0.5, a
            // channel of 0.49 times 1.05 would be 0.5145 and is cut to 0.5.
            px = glm::vec4(glm::min(glm::vec3(px) * k, glm::vec3(px.a)), px.a);
        }
}

// The grown shape goes down first and the body covers its middle, leaving a ring of OUTLINE
// pixels. Details must be painted afterwards, or the body fill would hide them.
Canvas Base(const Garment& g) {
    Canvas c(SIZE, SIZE);
    Fill(c, Offset(g.body, OUTLINE), Darken(g.base, 0.45f));
    Fill(c, g.body, Linear({0, 60}, {0, 460}, Lighten(g.base, 0.08f), Darken(g.base, 0.06f)));
    return c;
}

// Height field of creases and crumples; the normal map is its gradient.
Canvas WrinkleNormals(const Garment& g, const Canvas& colour) {
    // A fixed seed per garment repeats the same creases on each run. Every draw advances the
    // generator, so adding or removing one in the loop below changes the creases that follow.
    Rng rng(g.seed * 7 + 3);
    struct Crease {
        glm::vec2 a, b;
        float width, height;
    };
    std::vector<Crease> creases;
    for (int i = 0; i < 18; ++i) {
        const glm::vec2 a(rng.Range(40.0f, 472.0f), rng.Range(40.0f, 472.0f));
        const float angle = rng.Range(0.0f, 6.2832f);
        // The lower limit of 60 also keeps the two ends apart, which the division by the squared
        // length further down depends on.
        const float len = rng.Range(60.0f, 190.0f);
        // Values in braces are evaluated left to right, so width is drawn before height. Indices
        // divisible by 3 get a negative height: 6 of the 18 creases are sunken and 12 raised.
        creases.push_back({a, a + len * glm::vec2(std::cos(angle), std::sin(angle)),
                           rng.Range(8.0f, 18.0f), rng.Range(0.6f, 1.4f) * (i % 3 ? 1.0f : -1.0f)});
    }
    std::vector<float> h(static_cast<size_t>(SIZE) * SIZE, 0.0f);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            // Only the cloth and a rim around it need heights.
            bool near = false;
            // Looks at the pixel itself and two pixels away along its row and column. The slopes
            // below read one pixel past the cloth; without this rim they would meet a height of
            // zero there and draw a false steep edge.
            for (int k = -1; k <= 1 && !near; ++k)
                near = colour.At(std::clamp(x + k * 2, 0, SIZE - 1), y).a > 0.0f ||
                       colour.At(x, std::clamp(y + k * 2, 0, SIZE - 1)).a > 0.0f;
            if (!near) continue;
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            // Ridged noise stretched along a slant: long soft folds, plus
            // rounder crumples between them.
            const glm::vec2 q(p.x * 0.8f + p.y * 0.6f, -p.x * 0.6f + p.y * 0.8f);
            // The ridge peaks where the noise is 0.5 and falls off to both sides: noise 0.25 gives
            // n1 = 0.5, which squared and scaled by 16 adds a height of 4, against 16 at the peak.
            // Since 0.8 and 0.6 form a unit vector, q is a pure rotation, and the unequal divisors
            // stretch the folds along its first axis.
            const float n1 = 1.0f - std::abs(Fbm(q / glm::vec2(150.0f, 42.0f), g.seed, 3) * 2 - 1);
            // The shifted seed keeps these crumples from lining up with the long folds.
            const float n2 = 1.0f - std::abs(Fbm(p / 55.0f, g.seed + 17, 3) * 2 - 1);
            h[static_cast<size_t>(y) * SIZE + x] = 16.0f * n1 * n1 + 8.0f * n2 * n2;
        }
    // Creases: raised or sunken folds along short strokes, added where they lie.
    for (const auto& c : creases) {
        // At three widths from the line the falloff is exp(-9), about 0.0001, so cutting it there
        // leaves no visible step and keeps the box to visit small.
        const float reach = c.width * 3;
        // A crease may run off the canvas, since its far end is not limited. The box is clamped on
        // all four sides so that the indexing into h stays in range.
        const int x0 = std::max(0, static_cast<int>(std::min(c.a.x, c.b.x) - reach));
        const int x1 = std::min(SIZE - 1, static_cast<int>(std::max(c.a.x, c.b.x) + reach));
        const int y0 = std::max(0, static_cast<int>(std::min(c.a.y, c.b.y) - reach));
        const int y1 = std::min(SIZE - 1, static_cast<int>(std::max(c.a.y, c.b.y) + reach));
        const glm::vec2 ba = c.b - c.a;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 p(x + 0.5f, y + 0.5f);
                // Position of the nearest point along the stroke, from 0 at one end to 1 at the
                // other. Pixels beyond an end are clamped to that end.
                const float t = std::clamp(glm::dot(p - c.a, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
                const float dist = glm::length(p - (c.a + ba * t));
                if (dist > reach) continue;
                // Zero at both ends and 1 in the middle, so a crease fades out along its length.
                // Pixels clamped to an end get practically nothing, which avoids round caps.
                const float taper = std::sin(t * 3.14159f);
                // Adds to the height already there, so crossing creases build up or cancel. With a
                // height of 1, the middle of the stroke gains 9 on the line and about 3.3 one
                // width away.
                h[static_cast<size_t>(y) * SIZE + x] +=
                    9.0f * c.height * taper * std::exp(-(dist * dist) / (c.width * c.width));
            }
    }
    // Starts as the flat normal, so pixels without cloth need no further work.
    Canvas n(SIZE, SIZE, Color(0.5f, 0.5f, 1.0f, 1.0f));
    int cloth = 0;
    int wrinkled = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            if (colour.At(x, y).a <= 0.0f) continue;  // no cloth: flat
            // Coordinates past the border repeat the edge pixel, so cloth touching the canvas edge
            // still gets a valid slope.
            auto H = [&](int xx, int yy) {
                xx = std::clamp(xx, 0, SIZE - 1);
                yy = std::clamp(yy, 0, SIZE - 1);
                return h[static_cast<size_t>(yy) * SIZE + xx];
            };
            // Central difference per pixel: heights of 10 on the left and 14 on the right give dx
            // = 2. The normal then leans left, away from the rise, at about (-0.89, 0, 0.45).
            const float dx = (H(x + 1, y) - H(x - 1, y)) * 0.5f;
            const float dy = (H(x, y + 1) - H(x, y - 1)) * 0.5f;
            // Image rows run downward; tangent-space y points up the picture.
            const glm::vec3 normal = glm::normalize(glm::vec3(-dx, dy, 1.0f));
            const glm::vec3 rgb = normal * 0.5f + 0.5f;
            n.Set(x, y, Color(rgb, 1.0f));
            ++cloth;
            // Rounds to the 8-bit steps of a saved picture before comparing with the flat colour
            // 128, 128, 255, so the count matches what a reader of the file would see.
            const glm::vec3 q = glm::round(rgb * 255.0f) / 255.0f;
            const float diff = (std::abs(q.r - 128 / 255.0f) + std::abs(q.g - 128 / 255.0f) +
                                std::abs(q.b - 1.0f)) /
                               3.0f;
            // Adds 1 when the mean channel difference passes the limit. A slope of 0.5 along x
            // gives about 0.09 and counts; 0.4 gives about 0.075 and does not. The count feeds the
            // report and leaves the map unchanged.
            wrinkled += diff > 0.08f;
        }
    std::printf("artgen: %s wrinkles cover %.0f%% of the cloth\n", g.name,
                cloth ? 100.0 * wrinkled / cloth : 0.0);
    return n;
}

// Takes the finished picture, because its alpha, and not g.body, decides where the normal map has
// wrinkles.
void SaveGarment(ArtWriter& out, const Garment& g, const Canvas& colour) {
    const std::string path = std::string("Textures/Garments/") + g.name;
    out.Save(colour, path, "garment colour; alpha is the cloth");
    out.Save(WrinkleNormals(g, colour), path + "_normal", "tangent-space wrinkle normals", 3);
}

// ---------------------------------------------------------------- shirt

void Shirt(ArtWriter& out) {
    // The points mirror about x = 256, for instance 48 and 464 are both 208 away. Move them in
    // pairs to keep the shirt symmetric.
    const Shape torso = Offset(Polygon({{196, 78},
                                        {124, 98},
                                        {48, 172},
                                        {92, 238},
                                        {136, 212},
                                        {138, 446},
                                        {374, 446},
                                        {376, 212},
                                        {420, 238},
                                        {464, 172},
                                        {388, 98},
                                        {316, 78}}),
                               10.0f);
    const Shape neck = Ellipse({256, 70}, {62, 48});
    // The neck is cut out before the outline is made, so Base draws the dark ring along the
    // neckline too.
    const Garment g{"shirt", Subtract(torso, neck), Hex("#4fb3f6"), 11};
    Canvas c = Base(g);
    const Color trim = Hex("#ffffff");
    // Collar rib and sleeve cuffs.
    Fill(c, Intersect(g.body, Ring({256, 70}, 58, 22)), trim);
    // The cuffs are tilted by opposite angles about their own centres, and clipping to the body
    // keeps the white off the outline.
    Fill(c, Intersect(g.body, Rotate(RoundRect({64, 212}, {60, 12}, 4), {64, 212}, 56)), trim);
    Fill(c, Intersect(g.body, Rotate(RoundRect({448, 212}, {60, 12}, 4), {448, 212}, -56)), trim);
    // A star print and a chest pocket.
    Sticker(c, Star({256, 270}, 62, 28, 5),
            {.fill = Hex("#ffd54f"),
             .outline = Hex("#f57f17"),
             .outlineWidth = 4,
             .shadowOffset = 0,
             .gloss = 0.3f});
    const Shape pocket = RoundRect({326, 178}, {30, 34}, 8);
    Fill(c, pocket, Darken(g.base, 0.08f));
    // Runs down one side, across the bottom and up the other, leaving the pocket's top edge
    // unstitched as its opening.
    Dashed(c, {{298, 150}, {298, 208}, {354, 208}, {354, 150}}, 7, 5, 2.5f, WithAlpha(trim, 0.9f));
    // Hem stitching.
    Dashed(c, {{150, 430}, {362, 430}}, 9, 6, 3, WithAlpha(trim, 0.85f));
    ApplyFabric(c, g.body, g.seed, 0.025f);
    SaveGarment(out, g, c);
}

// ---------------------------------------------------------------- towel

void Towel(ArtWriter& out) {
    const Shape cloth = RoundRect({256, 256}, {186, 140}, 26);
    const Garment g{"towel", cloth, Hex("#ff7eb0"), 23};
    Canvas c = Base(g);
    const Color white = Hex("#fff5fa");
    // A wide stripe near each short side, with a thin one 30 pixels nearer the middle: 118 pairs
    // with 148, 394 with 364. The stripes are taller than the towel and the clip trims them to its
    // edge.
    for (float x : {118.0f, 394.0f}) {
        Fill(c, Intersect(cloth, RoundRect({x, 256}, {16, 150}, 2)), white);
        Fill(c, Intersect(cloth, RoundRect({x + (x < 256 ? 30.0f : -30.0f), 256}, {6, 150}, 2)),
             white);
    }
    // Terry loops: tiny soft dots.
    Rng rng(5);
    for (int i = 0; i < 900; ++i) {
        const glm::vec2 p(rng.Range(76.0f, 436.0f), rng.Range(122.0f, 390.0f));
        // Keeps dot centres at least 4 pixels inside, enough for the largest radius of 3. A
        // skipped dot draws no radius, so changing the towel's shape also moves the dots after it.
        // The 900 is a number of tries.
        if (cloth(p) > -4) continue;
        Fill(c, Circle(p, rng.Range(1.5f, 3.0f)), WithAlpha(Color(1.0f), 0.18f), 1.5f);
    }
    // Fringe along the short sides.
    for (int i = 0; i < 14; ++i) {
        const float y = 136 + i * 18.5f;
        // A wider dark strand under a thinner white one gives each thread a rim of its own. The
        // threads start on the outline ring, outside the cloth shape, so ApplyFabric leaves them
        // flat.
        Fill(c, Capsule({64, y}, {46, y + 4}, 4), Darken(g.base, 0.45f));
        Fill(c, Capsule({64, y}, {48, y + 4}, 2.5f), white);
        Fill(c, Capsule({448, y}, {466, y + 4}, 4), Darken(g.base, 0.45f));
        Fill(c, Capsule({448, y}, {464, y + 4}, 2.5f), white);
    }
    Dashed(c, {{90, 134}, {422, 134}, {422, 378}, {90, 378}}, 9, 6, 3, WithAlpha(white, 0.8f),
           true);
    ApplyFabric(c, cloth, g.seed, 0.04f);
    // The fringe is cloth too: fold it into the silhouette used for the wrinkles.
    SaveGarment(out, g, c);
}

// ---------------------------------------------------------------- socks

Shape Sock(glm::vec2 top, float angle) {
    // Leg down from `top`, foot turning right; then tilted a little.
    const Shape leg = Capsule(top + glm::vec2(0, 10), top + glm::vec2(0, 230), 52);
    const Shape foot = Capsule(top + glm::vec2(6, 232), top + glm::vec2(118, 252), 46);
    // Tilts about `top`, the same pivot the cuff and stripes use later, so details laid out for an
    // upright sock land correctly.
    return Rotate(SmoothUnion(leg, foot, 26), top, angle);
}

void Socks(ArtWriter& out) {
    const glm::vec2 topA(170, 92);
    const glm::vec2 topB(300, 78);
    const Shape a = Sock(topA, 8);
    const Shape b = Sock(topB, -6);
    const Garment g{"socks", Union(a, b), Hex("#ffd23f"), 37};
    // Base is not used here: it would outline the union as one blob. Painting the socks one after
    // the other gives each its own ring, and the second covers the first where they meet.
    Canvas c(SIZE, SIZE);
    const Color accent = Hex("#ff5a5f");
    const Color white = Hex("#ffffff");
    // The top and angle must equal those given to Sock for the same shape, or the details would
    // tilt differently from the sock.
    auto paintSock = [&](const Shape& s, glm::vec2 top, float angle) {
        Fill(c, Offset(s, OUTLINE), Darken(g.base, 0.45f));
        Fill(c, s, Linear({0, 60}, {0, 460}, Lighten(g.base, 0.1f), Darken(g.base, 0.05f)));
        auto local = [&](const Shape& shape) { return Intersect(s, Rotate(shape, top, angle)); };
        // Ribbed cuff, stripes, heel and toe.
        Fill(c, local(RoundRect(top + glm::vec2(0, 18), {70, 34}, 2)), white);
        for (int i = 0; i < 5; ++i)
            Fill(c, local(RoundRect(top + glm::vec2(-38 + i * 19, 18), {3, 30}, 2)),
                 Hex("#e3e8f0"));
        Fill(c, local(RoundRect(top + glm::vec2(0, 92), {70, 11}, 2)), accent);
        Fill(c, local(RoundRect(top + glm::vec2(0, 128), {70, 11}, 2)), accent);
        Fill(c, local(Circle(top + glm::vec2(-20, 258), 44)), accent);
        Fill(c, local(Circle(top + glm::vec2(150, 256), 42)), accent);
        // Redraws the thin edge last, because the white and coloured parts reach right up to it.
        Stroke(c, s, Darken(g.base, 0.45f), 1.0f);
    };
    paintSock(a, topA, 8);
    paintSock(b, topB, -6);
    ApplyFabric(c, g.body, g.seed, 0.035f);
    SaveGarment(out, g, c);
}

// ---------------------------------------------------------------- trousers

void Trousers(ArtWriter& out) {
    const Shape legs = Offset(
        Polygon({{156, 92}, {356, 92}, {386, 476}, {278, 476}, {256, 206}, {234, 476}, {126, 476}}),
        8.0f);
    // Overlaps the top of the legs, so the union has no gap. The same shape is used again to tint
    // the waistband.
    const Shape waist = RoundRect({256, 68}, {110, 26}, 10);
    const Shape body = Union(legs, waist);
    const Garment g{"trousers", body, Hex("#3f7fe0"), 53};
    Canvas c = Base(g);
    const Color stitch = Hex("#ffb74d");
    Fill(c, Intersect(body, waist), Darken(g.base, 0.12f));
    Dashed(c, {{152, 52}, {360, 52}}, 8, 5, 2.5f, stitch);
    Dashed(c, {{152, 84}, {360, 84}}, 8, 5, 2.5f, stitch);
    // Belt loops and the button.
    for (float x : {170.0f, 222.0f, 290.0f, 342.0f}) {
        // The smaller, lighter piece on top leaves a dark edge of 2.5 pixels at the sides and 3
        // above and below.
        Fill(c, RoundRect({x, 68}, {7, 22}, 3), Darken(g.base, 0.35f));
        Fill(c, RoundRect({x, 68}, {4.5f, 19}, 2), Darken(g.base, 0.05f));
    }
    Sticker(c, Circle({256, 68}, 11),
            {.fill = Hex("#ffc94d"),
             .outline = Hex("#8d5a00"),
             .outlineWidth = 3,
             .shadowOffset = 0,
             .gloss = 0.5f});
    // Fly, pockets, side seams, rolled cuffs.
    Dashed(c, Curve({268, 100}, {272, 178}, {256, 196}), 7, 5, 2.5f, stitch);
    Dashed(c, Curve({164, 104}, {206, 106}, {216, 146}), 7, 5, 2.5f, stitch);
    Dashed(c, Curve({348, 104}, {306, 106}, {296, 146}), 7, 5, 2.5f, stitch);
    Dashed(c, {{152, 118}, {134, 452}}, 8, 6, 2.5f, stitch);
    Dashed(c, {{360, 118}, {378, 452}}, 8, 6, 2.5f, stitch);
    for (float x : {180.0f, 332.0f}) {
        // Opposite tilts follow the legs as they spread. The cuff strips are wider than a leg and
        // are clipped to it, and their half width of 66 still stops short of the other leg.
        const float tilt = x < 256 ? 2.5f : -2.5f;
        Fill(c, Intersect(body, Rotate(RoundRect({x, 466}, {66, 16}, 3), {x, 466}, tilt)),
             Lighten(g.base, 0.22f));
    }
    ApplyFabric(c, body, g.seed, 0.05f);
    SaveGarment(out, g, c);
}

}  // namespace

// Queues the painters without running them. Each one later writes a colour picture and its normal
// map.
void GenerateGarments(Tasks& tasks) {
    tasks.push_back(Shirt);
    tasks.push_back(Towel);
    tasks.push_back(Socks);
    tasks.push_back(Trousers);
}

}  // namespace artgen
