// The hanger game's props and people: meshes (OBJ text under Meshes/Game4)
// for the plastic hanger, the barrel, the characters' bodies and the flower
// pot, and the pictures laid on them (faces, barrel staves, crate boards,
// leaves, terracotta, the characters' shirts).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generators.h"
#include "noise.h"
#include "shapes.h"

namespace artgen {

namespace {

// Builds simple props as OBJ meshes and paints the pictures that cover them. Mesh functions list
// points of a profile or path, Lathe, Tube and Disc turn these into MeshGroups, and SaveMesh
// writes the groups to disk; pictures are painted on a local canvas and handed to the ArtWriter.
// The two sides meet in the uvs: several pictures depend on where a mesh puts its seam, rim or
// centre. The tasks share no mutable state declared here, so their order is free.
constexpr float PI = 3.14159265f;

// ------------------------------------------------------------------ meshes

// Triangles with per-vertex normals and uvs, written as one OBJ group each.
struct MeshGroup {
    std::string name;
    // Positions, normals and uvs run in parallel: entry i of each describes vertex i. WriteObj
    // uses one number for all three, so add vertices through Add to keep them in step.
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::ivec3> triangles;  // indices into this group's vertices

    // Accepts a normal of any length except zero, which cannot be normalized. Returns the vertex's
    // index within this group, counted from 0.
    int Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        positions.push_back(p);
        normals.push_back(glm::normalize(n));
        uvs.push_back(uv);
        return static_cast<int>(positions.size()) - 1;
    }
    // A grid of rows x columns vertices already added from `first`, row-major.
    void Grid(int first, int rows, int columns) {
        // Each cell between neighbouring rows and columns becomes two triangles, so 3 rows of 4
        // vertices give 12. A single row or column gives none.
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c) {
                // With first 0 and 5 columns, row 1 and column 2 give a = 7 and b = 12, the vertex
                // in the next row. The triangles are 7, 12, 8 and 8, 12, 13.
                const int a = first + r * columns + c;
                const int b = a + columns;
                triangles.push_back({a, b, a + 1});
                triangles.push_back({a + 1, b, b + 1});
            }
    }
};

bool WriteObj(const std::string& root, const std::string& assetPath,
              const std::vector<MeshGroup>& groups) {
    const std::filesystem::path file = std::filesystem::path(root) / (assetPath + ".obj");
    std::error_code ec;
    // The error code form does not throw. If the folder could not be made, opening the file fails
    // and the function returns false.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file);
    if (!out) return false;
    out << "# " << assetPath << ", written by artgen\n";
    // OBJ counts vertices from 1 and keeps counting across groups, while a MeshGroup counts from
    // 0. After a first group of 10 vertices, the second starts at 11.
    int base = 1;
    char line[160];
    for (const MeshGroup& g : groups) {
        out << "g " << g.name << "\n";
        for (size_t i = 0; i < g.positions.size(); ++i) {
            const glm::vec3 p = g.positions[i], n = g.normals[i];
            const glm::vec2 t = g.uvs[i];
            // One call writes three lines, which for props about a metre in size fit well within
            // the buffer. Longer text would be cut short, so enlarge the buffer if the format
            // grows.
            std::snprintf(line, sizeof line, "v %.5f %.5f %.5f\nvn %.4f %.4f %.4f\nvt %.5f %.5f\n",
                          p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y);
            out << line;
        }
        for (const glm::ivec3& t : g.triangles) {
            // With base 11, the triangle 0, 1, 2 is written as 11/11/11 12/12/12 13/13/13: the
            // same number serves position, uv and normal.
            const int a = t.x + base, b = t.y + base, c = t.z + base;
            std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c,
                          c, c);
            out << line;
        }
        // Must follow the faces, which still need this group's own starting number.
        base += static_cast<int>(g.positions.size());
    }
    return static_cast<bool>(out);
}

// A failed mesh is reported and the task carries on. The ArtWriter supplies just the root folder
// here; the mesh does not pass through its Save.
void SaveMesh(ArtWriter& out, const std::string& assetPath, const std::vector<MeshGroup>& groups) {
    if (!WriteObj(out.Root(), assetPath, groups))
        std::fprintf(stderr, "artgen: cannot write %s\n", assetPath.c_str());
}

// A surface of revolution about +y through the (radius, height) profile, u
// around from +z, v along the profile.
MeshGroup Lathe(const std::string& name, const std::vector<glm::vec2>& profile, int segments) {
    MeshGroup g;
    g.name = name;
    // Distance travelled along the profile, so v follows real length and the picture is not
    // squeezed where points are close. In the pot profile the second point gets v of about 0.27
    // instead of an even 0.2.
    std::vector<float> along(profile.size(), 0.0f);
    for (size_t i = 1; i < profile.size(); ++i)
        along[i] = along[i - 1] + glm::length(profile[i] - profile[i - 1]);
    for (size_t i = 0; i < profile.size(); ++i) {
        // The end points have one neighbour, so they use themselves in place of the missing one.
        // The profile needs at least two points, and neighbours must not coincide there, or the
        // tangent has no direction.
        const glm::vec2 prev = profile[i > 0 ? i - 1 : i];
        const glm::vec2 next = profile[i + 1 < profile.size() ? i + 1 : i];
        const glm::vec2 tangent = glm::normalize(next - prev);
        // A quarter turn of the tangent: straight up (0, 1) gives (1, 0), away from the axis,
        // while outward along a base (1, 0) gives (0, -1), facing down. A profile listed from top
        // to bottom would turn the normals inward.
        const glm::vec2 outward(tangent.y, -tangent.x);  // profile runs upwards
        // The last column repeats the first one's position with u = 1 instead of 0. Sharing the
        // vertices would run the whole picture backwards across the last segment.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * PI * s / segments;
            const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
            g.Add(dir * profile[i].x + glm::vec3(0, profile[i].y, 0),
                  dir * outward.x + glm::vec3(0, outward.y, 0),
                  {static_cast<float>(s) / segments, along[i] / along.back()});
        }
    }
    g.Grid(0, static_cast<int>(profile.size()), segments + 1);
    return g;
}

// A flat disc at height y facing up (or down), uv mapped across it.
MeshGroup Disc(const std::string& name, float radius, float y, bool up, int segments) {
    MeshGroup g;
    g.name = name;
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    const int centre = g.Add({0, y, 0}, n, {0.5f, 0.5f});
    // The first rim point is repeated at the end, so the fan below needs no wrap-around. The uvs
    // place the rim on the largest circle that fits in the picture.
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * PI * s / segments;
        g.Add({std::sin(a) * radius, y, std::cos(a) * radius}, n,
              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < segments; ++s)
        g.triangles.push_back({centre, centre + 1 + s, centre + 2 + s});
    return g;
}

// A round tube along a path lying in the xz plane.
MeshGroup Tube(const std::string& name, const std::vector<glm::vec3>& path, float radius,
               int sides) {
    MeshGroup g;
    g.name = name;
    const glm::vec3 up(0, 1, 0);
    for (size_t i = 0; i < path.size(); ++i) {
        const glm::vec3 prev = path[i > 0 ? i - 1 : i];
        const glm::vec3 next = path[i + 1 < path.size() ? i + 1 : i];
        const glm::vec3 tangent = glm::normalize(next - prev);
        // Works because the path stays in the xz plane: its tangent is never parallel to up, so
        // the cross product is never zero.
        const glm::vec3 side = glm::normalize(glm::cross(tangent, up));
        for (int s = 0; s <= sides; ++s) {
            const float a = 2.0f * PI * s / sides;
            const glm::vec3 n = side * std::cos(a) + up * std::sin(a);
            // Here u follows the point index, not the length, so a texture would be compressed
            // along closely spaced bends. The ends are left open, and a path needs at least two
            // points.
            g.Add(path[i] + n * radius, n,
                  {static_cast<float>(i) / (path.size() - 1), static_cast<float>(s) / sides});
        }
    }
    g.Grid(0, static_cast<int>(path.size()), sides + 1);
    return g;
}

// Appends both end points, steps + 1 in total. Angles go from +x towards +z, and the centre's y is
// used as z. From 90 to 20 degrees in 4 steps gives 90, 72.5, 55, 37.5 and 20.
void Arc(std::vector<glm::vec3>& path, glm::vec2 centre, float radius, float fromDeg, float toDeg,
         int steps) {
    for (int k = 0; k <= steps; ++k) {
        const float a = (fromDeg + (toDeg - fromDeg) * k / steps) * PI / 180.0f;
        path.push_back({centre.x + radius * std::cos(a), 0.0f, centre.y + radius * std::sin(a)});
    }
}

// A plastic hanger lying flat (its hook points along +z), 0.8 wide: the
// body and the metal hook are separate groups for two materials.
void HangerMesh(ArtWriter& out) {
    // The path starts and ends at the same point, z = 0.07 on the centre line, so the open tube
    // closes into a loop.
    std::vector<glm::vec3> body;
    // Right shoulder from the neck down to the corner, the bar, then back up.
    Arc(body, {0.0f, 0.02f}, 0.05f, 90.0f, 20.0f, 4);
    body.push_back({0.30f, 0.0f, -0.12f});
    Arc(body, {0.34f, -0.17f}, 0.05f, 100.0f, -90.0f, 8);
    body.push_back({0.0f, 0.0f, -0.22f});
    // Written as 270 and not -90, so the falling angle passes through 180 and bends round the
    // outer left corner.
    Arc(body, {-0.34f, -0.17f}, 0.05f, 270.0f, 80.0f, 8);
    body.push_back({-0.30f, 0.0f, -0.12f});
    Arc(body, {0.0f, 0.02f}, 0.05f, 160.0f, 90.0f, 4);
    std::vector<glm::vec3> hook;
    // Starts inside the body tube, whose centre is at 0.07 with radius 0.034, so the open end of
    // the hook is hidden.
    hook.push_back({0.0f, 0.0f, 0.05f});
    hook.push_back({0.0f, 0.0f, 0.14f});
    Arc(hook, {0.06f, 0.17f}, 0.06f, 180.0f, -60.0f, 14);
    SaveMesh(out, "Meshes/Game4/hanger",
             {Tube("body", body, 0.034f, 10), Tube("hook", hook, 0.016f, 8)});
}

void BarrelMesh(ArtWriter& out) {
    std::vector<glm::vec2> side;
    constexpr float H = 1.3f;
    for (int k = 0; k <= 16; ++k) {
        const float t = static_cast<float>(k) / 16;
        // The radius swells from 0.40 at both ends to 0.47 halfway up. The lid's radius and height
        // must match the last point, or a gap would show at the rim.
        side.push_back({0.40f + 0.07f * std::sin(t * PI), t * H});
    }
    SaveMesh(out, "Meshes/Game4/barrel",
             {Lathe("staves", side, 28), Disc("lid", 0.40f, H, true, 28)});
}

// A bean-shaped body, 0.95 tall; the head sits on top of it.
void BodyMesh(ArtWriter& out) {
    // Both ends have radius 0, so the surface closes by itself and needs no discs.
    std::vector<glm::vec2> profile = {
        {0.0f, 0.0f},   {0.16f, 0.015f}, {0.26f, 0.07f}, {0.31f, 0.18f}, {0.33f, 0.36f},
        {0.32f, 0.55f}, {0.28f, 0.72f},  {0.21f, 0.85f}, {0.12f, 0.93f}, {0.0f, 0.955f}};
    SaveMesh(out, "Meshes/Game4/body", {Lathe("body", profile, 28)});
}

void PotMesh(ArtWriter& out) {
    // Goes out along the base, up the wall, out to the rim, up it and then inward. The soil disc
    // sits at 0.58, a little below the rim's top at 0.62, and its radius matches the last point.
    std::vector<glm::vec2> profile = {{0.0f, 0.0f},   {0.26f, 0.0f},  {0.34f, 0.48f},
                                      {0.39f, 0.50f}, {0.39f, 0.62f}, {0.33f, 0.62f}};
    SaveMesh(out, "Meshes/Game4/pot",
             {Lathe("pot", profile, 24), Disc("soil", 0.33f, 0.58f, true, 24)});
}

// ---------------------------------------------------------------- pictures

void Face(ArtWriter& out, bool happy) {
    constexpr int S = 256;
    Canvas c(S, S);
    const Color ink = Hex("#3b2a4a");
    for (float x : {88.0f, 168.0f}) {
        if (happy) {
            Fill(c, Ellipse({x, 112}, {15, 20}), ink);
            Fill(c, Circle({x + 5, 104}, 5.5f), Color(1.0f));
        } else {
            // Sad eyes: closed arcs drooping at the outer ends, a tear on one side.
            const float dir = x < 128 ? -1.0f : 1.0f;
            // For the left eye, x = 88 and dir is -1, so the line runs from (104, 104) down to
            // (72, 118), with the outer end lower. The right eye mirrors it.
            Fill(c, Capsule({x - 16 * dir, 104}, {x + 16 * dir, 118}, 5.5f), ink);
        }
        Fill(c, Ellipse({x + (x < 128 ? -16.0f : 16.0f), 152}, {20, 12}), Hex("#ff8fa3a0"));
    }
    if (happy) {
        // The half plane keeps the part of the circle below y = 150, which gives an open smile
        // with a flat top. The tongue is clipped to the same shape so it cannot spill out.
        const Shape mouth = Intersect(Circle({128, 146}, 34),
                                      HalfPlane({128, 150}, {0, -1}, {{80, 140}, {176, 190}}));
        Fill(c, mouth, ink);
        Fill(c, Intersect(mouth, Circle({128, 186}, 20)), Hex("#ff6f91"));
    } else {
        // Keeps just the top of a thin ring, above y = 180, so the arc curves downwards at its
        // ends; the stroke then gives it its thickness.
        Stroke(c,
               Intersect(Ring({128, 196}, 30, 1),
                         HalfPlane({128, 180}, {0, 1}, {{90, 150}, {166, 200}})),
               ink, 9);
        Fill(c, Union(Circle({170, 146}, 9), Polygon({{162, 142}, {178, 142}, {170, 124}})),
             Hex("#6ec6ff"));
    }
    out.Save(c, happy ? "Textures/Game4/face_happy" : "Textures/Game4/face_sad",
             "character face on a clear ground");
}

// Shares its name with the painter in garments.cpp. Both are in unnamed namespaces, so they do not
// clash at link time.
void Shirt(ArtWriter& out) {
    // White, so the material colour tints it: soft stripes and two buttons.
    constexpr int S = 256;
    Canvas c(S, S, Color(1.0f));
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // A stripe repeats every 32 rows, 8 times over the picture. The sine is above 0.55 for
            // roughly 10 of those rows, so the darker band is narrower than the white one.
            const float stripe = std::sin(y * 2 * PI / 32.0f) > 0.55f ? 0.86f : 1.0f;
            const float grain = 0.96f + 0.04f * Fbm(glm::vec2(x, y) / 12.0f, 41, 2, 0);
            c.Set(x, y, Color(glm::vec3(stripe * grain), 1.0f));
        }
    for (float y : {90.0f, 130.0f}) {
        // Each button is drawn at both side edges, because Lathe joins u = 0 and u = 1 at +z. The
        // two parts meet there and form one button across the seam.
        Fill(c, Circle({0.0f + 4, y}, 8), Hex("#f4f4f4"));
        Fill(c, Circle({S - 4.0f, y}, 8), Hex("#f4f4f4"));
    }
    out.Save(c, "Textures/Game4/shirt", "tintable striped shirt, wraps around the body");
}

void Staves(ArtWriter& out) {
    constexpr int W = 512, H = 256;
    Canvas c(W, H);
    const int staves = 12;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Integer division picks the stave and the remainder gives the place across it. At x =
            // 100, 1200 / 512 is stave 2 with 176 left over, so u is about 0.34. This also handles
            // 512 not being divisible by 12.
            const int stave = x * staves / W;
            const float u = (x * staves % W + 0.5f) / W;  // across one stave
            const float edge = std::min(u, 1.0f - u);
            const float tone = 0.88f + 0.12f * Hash(stave, 0, 7) / 4294967295.0f;
            // The noise is stretched ten times further along y, so the grain runs the length of
            // the stave. The seed changes with the stave, which breaks the grain at the joints.
            const float grain = 0.86f + 0.14f * Fbm(glm::vec2(x / 6.0f, y / 60.0f), 9 + stave, 3);
            Color wood = Mix(Hex("#8a5a2b"), Hex("#c98d4f"), grain) * tone;
            if (edge < 0.05f) wood = Darken(wood, 0.45f);
            const float v = (y + 0.5f) / H;
            const bool hoop = std::fabs(v - 0.2f) < 0.05f || std::fabs(v - 0.8f) < 0.05f;
            if (hoop) {
                // The remainder by 0.6 maps the hoop at 0.8 onto the one at 0.2, so one formula
                // shades both. At v = 0.83 it gives 0.03 / 0.05 = 0.6, and squaring keeps the
                // middle of the hoop bright.
                const float t = std::fabs(std::fmod(v, 0.6f) - 0.2f) / 0.05f;  // 0 mid, 1 edge
                wood = Mix(Hex("#9aa3ad"), Hex("#4b5560"), t * t);
            }
            // Takes the colour channels alone and sets alpha to 1, so the scaling by tone cannot
            // make the wood translucent.
            c.Set(x, y, Color(glm::vec3(wood), 1.0f));
        }
    out.Save(c, "Textures/Game4/barrel", "barrel staves with two hoops, wraps around");
}

void Lid(ArtWriter& out) {
    constexpr int S = 256;
    Canvas c(S, S, Hex("#6b4423"));
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const float grain = Fbm(glm::vec2(x / 50.0f, y / 5.0f), 17, 3);
            // The first 3 rows of every 64 are dark, which divides the top into four boards.
            const bool seam = y % 64 < 3;
            c.Set(x, y, seam ? Hex("#4a2e16") : Mix(Hex("#9c6a3a"), Hex("#c08a52"), grain));
        }
    // The lid disc maps its rim to a circle of radius 128 in this picture, so the metal ring at
    // 118 lands just inside the mesh edge.
    Stroke(c, Circle({128, 128}, 118), Hex("#5f6a75"), 14);
    out.Save(c, "Textures/Game4/barrel_lid", "barrel top boards and rim");
}

void Crate(ArtWriter& out) {
    constexpr int S = 256;
    Canvas c(S, S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const int board = y / 64;
            // The board number is part of the seed, so the grain does not continue from one board
            // to the next.
            const float grain = Fbm(glm::vec2(x / 40.0f, y / 4.0f), 23 + board, 3);
            Color wood = Mix(Hex("#d9a05b"), Hex("#f1c27d"), grain);
            if (y % 64 < 4) wood = Hex("#8a5a2b");
            c.Set(x, y, wood);
        }
    const Color frame = Hex("#a86b32");
    const Color dark = Hex("#6e4520");
    // The wider dark stroke goes first and the narrower one covers its middle, leaving 3 pixels of
    // dark edge on both sides. The brace and bolts follow, so they lie over the frame.
    Stroke(c, RoundRect({128, 128}, {116, 116}, 6), dark, 26);
    Stroke(c, RoundRect({128, 128}, {116, 116}, 6), frame, 20);
    Fill(c, Offset(Capsule({24, 24}, {232, 232}, 10), 3), dark);
    Fill(c, Capsule({24, 24}, {232, 232}, 10), frame);
    for (glm::vec2 p :
         {glm::vec2(16, 16), glm::vec2(240, 16), glm::vec2(16, 240), glm::vec2(240, 240)})
        Fill(c, Circle(p, 5), Hex("#4b5560"));
    out.Save(c, "Textures/Game4/crate", "crate side: boards in a braced frame");
}

void Leaves(ArtWriter& out) {
    constexpr int S = 256;
    Canvas c(S, S, Hex("#2f7d32"));
    Rng rng(77);
    for (int i = 0; i < 260; ++i) {
        const glm::vec2 p(rng.Range(0.0f, 256.0f), rng.Range(0.0f, 256.0f));
        const float a = rng.Range(0.0f, 360.0f);
        const Color tone = Mix(Hex("#3fa34d"), Hex("#8bd46e"), rng.Range(0.0f, 1.0f));
        // Turns the leaf about its own centre, so the angle changes its direction without moving
        // it.
        const Shape leaf = Rotate(Ellipse(p, {13, 7}), p, a);
        // The dark rim goes down just before its leaf. Later leaves cover earlier ones, and the
        // rim keeps overlapping leaves apart even when their greens are close.
        Fill(c, Offset(leaf, 1.5f), Hex("#1f5a24"));
        Fill(c, leaf, tone);
    }
    out.Save(c, "Textures/Game4/leaves", "dense leaves for the shrubs");
}

void Terracotta(ArtWriter& out) {
    constexpr int S = 128;
    Canvas c(S, S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const float n = Fbm(glm::vec2(x, y) / 14.0f, 5, 3, 0);
            Color clay = Mix(Hex("#c4623a"), Hex("#e0875a"), n);
            // Rows from 100 on are lightened. In PotMesh the flare to the rim starts at v of about
            // 0.76, close to this limit, so adjust the two together.
            if (y > S * 0.78f) clay = Lighten(clay, 0.12f);  // the rim band
            c.Set(x, y, clay);
        }
    out.Save(c, "Textures/Game4/pot", "terracotta flower pot");
}

}  // namespace

void GenerateHangerCourse(Tasks& tasks) {
    tasks.push_back(HangerMesh);
    tasks.push_back(BarrelMesh);
    tasks.push_back(BodyMesh);
    tasks.push_back(PotMesh);
    // Both faces share one task and are painted one after the other; the lambda supplies the flag
    // that a plain Task has no place for.
    tasks.push_back([](ArtWriter& out) {
        Face(out, true);
        Face(out, false);
    });
    tasks.push_back(Shirt);
    tasks.push_back(Staves);
    tasks.push_back(Lid);
    tasks.push_back(Crate);
    tasks.push_back(Leaves);
    tasks.push_back(Terracotta);
}

}  // namespace artgen
