// Interface pieces: chunky round and pill buttons with a visible thickness,
// panels and dialog frames, toggles, progress bars and small icons.
//
// Pieces that stretch are saved with their slice insets (SaveSliced): the
// game draws them cut in nine, corners at their size, so everything that
// crosses a stretched middle (stitches, stripes, gradients) is drawn to look
// right when pulled longer.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "generators.h"
#include "shapes.h"
#include "style.h"
#include "text.h"
#include "ui/dialog_frame_layout.h"
#include "words.h"

namespace artgen {

namespace {

constexpr float PI = 3.14159265358979f;

// A raised button: shadow, a darker "side" showing its thickness, the face
// with a gradient and a glossy cap.
void RaisedBody(Canvas& c, const Shape& face, Color base, float depth) {
    const Color dark = Darken(base, 0.35f);
    const Shape side = Translate(face, {0, depth});
    Shadow(c, Offset(side, 6), Hex("#0000004a"), {0, 6}, 10);
    Fill(c, Offset(Union(face, side), 6), Palette::OUTLINE);
    Fill(c, side, dark);
    const Bounds b = face.bounds;
    Fill(c, face, Linear({0, b.min.y}, {0, b.max.y}, Lighten(base, 0.25f), base));
    const float h = b.max.y - b.min.y;
    const Shape cap =
        Intersect(Offset(face, -h * 0.07f), HalfPlane({0, b.min.y + h * 0.48f}, {0, 1}, b));
    Fill(c, cap,
         Linear({0, b.min.y}, {0, b.min.y + h * 0.5f}, WithAlpha(Color(1.0f), 0.55f),
                WithAlpha(Color(1.0f), 0.08f)),
         1.5f);
}

// White icon with a soft coloured drop under it.
void IconOn(Canvas& c, const Shape& icon, Color base) {
    Fill(c, Translate(Offset(icon, 2), {0, 5}), WithAlpha(Darken(base, 0.45f), 0.55f), 3);
    Fill(c, Offset(icon, 4), WithAlpha(Darken(base, 0.3f), 0.9f));
    Fill(c, icon,
         Linear({0, icon.bounds.min.y}, {0, icon.bounds.max.y}, Color(1.0f), Hex("#eef3ff")));
}

// --- icons, centred on c, about `s` pixels across

Shape PlayIcon(glm::vec2 c, float s) {
    const float r = s * 0.1f;
    return Offset(Polygon({c + glm::vec2(-0.3f, -0.42f) * s + glm::vec2(r, r * 1.2f),
                           c + glm::vec2(0.48f, 0.0f) * s - glm::vec2(r * 1.6f, 0),
                           c + glm::vec2(-0.3f, 0.42f) * s + glm::vec2(r, -r * 1.2f)}),
                  r);
}

Shape GearIcon(glm::vec2 c, float s) {
    std::vector<Shape> parts = {Circle(c, s * 0.33f)};
    for (int i = 0; i < 8; ++i) {
        const float a = i * 45.0f;
        parts.push_back(Rotate(
            RoundRect(c + glm::vec2(0, -s * 0.4f), {s * 0.09f, s * 0.11f}, s * 0.04f), c, a));
    }
    return Subtract(Union(parts), Circle(c, s * 0.14f));
}

Shape CloseIcon(glm::vec2 c, float s) {
    const float r = s * 0.11f;
    const float d = s * 0.32f;
    return Union(Capsule(c + glm::vec2(-d, -d), c + glm::vec2(d, d), r),
                 Capsule(c + glm::vec2(d, -d), c + glm::vec2(-d, d), r));
}

glm::vec2 Polar(glm::vec2 c, float radius, float degrees) {
    const float a = degrees * PI / 180.0f;
    return c + radius * glm::vec2(std::cos(a), std::sin(a));
}

// Points from `c` out to `radius` between two angles (degrees, y down).
Shape Wedge(glm::vec2 c, float radius, float from, float to) {
    return Polygon(
        {c, Polar(c, radius, from), Polar(c, radius, (from + to) * 0.5f), Polar(c, radius, to)});
}

Shape RetryIcon(glm::vec2 c, float s) {
    // A clockwise arrow: an open ring whose head, at the top left, points
    // across the gap.
    const float r = s * 0.3f;
    const float t = s * 0.14f;
    const Shape arc = Subtract(Ring(c, r, t), Wedge(c, r * 2.5f, -105, -35));
    const float a = -105.0f * PI / 180.0f;
    const glm::vec2 p = Polar(c, r, -105);
    const glm::vec2 radial(std::cos(a), std::sin(a));
    const glm::vec2 tangent(-std::sin(a), std::cos(a));
    const Shape head =
        Offset(Polygon({p + tangent * (s * 0.24f), p + radial * (s * 0.17f) - tangent * (s * 0.02f),
                        p - radial * (s * 0.17f) - tangent * (s * 0.02f)}),
               s * 0.025f);
    return Union(arc, head);
}

Shape NextIcon(glm::vec2 c, float s) {
    const float r = s * 0.09f;
    const Shape shaft = Capsule(c + glm::vec2(-s * 0.34f, 0), c + glm::vec2(s * 0.12f, 0), r);
    const Shape head =
        Offset(Polygon({c + glm::vec2(s * 0.02f, -s * 0.3f), c + glm::vec2(s * 0.36f, 0),
                        c + glm::vec2(s * 0.02f, s * 0.3f)}),
               r * 0.5f);
    return Union(shaft, head);
}

Shape MusicIcon(glm::vec2 c, float s) {
    const Shape heads =
        Union(Rotate(Ellipse(c + glm::vec2(-s * 0.24f, s * 0.26f), {s * 0.13f, s * 0.1f}),
                     c + glm::vec2(-s * 0.24f, s * 0.26f), -20),
              Rotate(Ellipse(c + glm::vec2(s * 0.22f, s * 0.18f), {s * 0.13f, s * 0.1f}),
                     c + glm::vec2(s * 0.22f, s * 0.18f), -20));
    const Shape stems =
        Union(RoundRect(c + glm::vec2(-s * 0.13f, -s * 0.05f), {s * 0.035f, s * 0.3f}, 2),
              RoundRect(c + glm::vec2(s * 0.33f, -s * 0.13f), {s * 0.035f, s * 0.3f}, 2));
    const Shape beam =
        Polygon({c + glm::vec2(-s * 0.165f, -s * 0.34f), c + glm::vec2(s * 0.365f, -s * 0.44f),
                 c + glm::vec2(s * 0.365f, -s * 0.3f), c + glm::vec2(-s * 0.165f, -s * 0.2f)});
    return Union({heads, stems, beam});
}

Shape SpeakerIcon(glm::vec2 c, float s) {
    const Shape box = RoundRect(c + glm::vec2(-s * 0.28f, 0), {s * 0.1f, s * 0.14f}, s * 0.03f);
    const Shape cone =
        Offset(Polygon({c + glm::vec2(-s * 0.22f, -s * 0.12f), c + glm::vec2(s * 0.02f, -s * 0.34f),
                        c + glm::vec2(s * 0.02f, s * 0.34f), c + glm::vec2(-s * 0.22f, s * 0.12f)}),
               s * 0.03f);
    const glm::vec2 o = c + glm::vec2(s * 0.02f, 0);
    const Shape fan = Wedge(o, s, -50, 50);
    const Shape waves =
        Intersect(Union(Ring(o, s * 0.2f, s * 0.07f), Ring(o, s * 0.36f, s * 0.07f)), fan);
    return Union({box, cone, waves});
}

void RoundButton(ArtWriter& out, const char* name, Color base, const Shape& icon) {
    Canvas c(256, 256);
    RaisedBody(c, Circle({128, 116}, 104), base, 14);
    IconOn(c, icon, base);
    out.Save(c, std::string("Textures/UI/") + name, "round button (face centre 128,116)");
}

Shape PillFace(int w, int h, float depth) {
    const float half = (h - depth - 28) * 0.5f;
    return RoundRect({w * 0.5f, 12 + half}, {w * 0.5f - 14, half}, half);
}

// A pill button; with `label` (already in the picture's language) the word
// is lettered on its face, shrunk to fit between the round ends.
void PillButton(ArtWriter& out, const std::string& path, Color base, const char* label) {
    constexpr int W = 384, H = 160;
    constexpr float DEPTH = 12;
    Canvas c(W, H);
    const Shape face = PillFace(W, H, DEPTH);
    RaisedBody(c, face, base, DEPTH);
    if (!label) {  // The round ends are the insets; the face stretches between them.
        out.SaveSliced(c, path, "pill button", {.left = 80, .right = 80});
        return;
    }
    TextOptions o;
    o.pixelSize = 64;
    o.maxWidth = W - 110;
    o.maxHeight = face.bounds.max.y - face.bounds.min.y - 44;
    o.padding = 12;
    const glm::vec2 centre((face.bounds.min + face.bounds.max) * 0.5f + glm::vec2(0, 2));
    const auto text = Fonts::Get().Text(label, centre, o);
    if (!text) return out.Fail(path, std::string("cannot letter \"") + label + "\"");
    TextStyle s = Styles::Label();
    s.outer = Darken(base, 0.45f);
    DrawStyledText(c, *text, s);
    out.Save(c, path, std::string("pill button labelled ") + label);
}

// Dialog: a cream sheet with a pink caption band, a stitched seam along the
// band's top, solid piping around the content and a footer for the Close
// button, laid out by ui/dialog_frame_layout.h.
void DialogFrame(ArtWriter& out) {
    namespace f = dialog_frame;
    constexpr float W = f::WIDTH, H = f::HEIGHT;
    constexpr float SHEET_TOP = f::BAND_TOP, SHEET_BOTTOM = H - 24, SIDE = 20;
    Canvas c(f::WIDTH, f::HEIGHT);
    const Shape sheet = RoundRect({W * 0.5f, (SHEET_TOP + SHEET_BOTTOM) * 0.5f},
                                  {W * 0.5f - SIDE, (SHEET_BOTTOM - SHEET_TOP) * 0.5f}, 60);
    Shadow(c, Offset(sheet, 8), Hex("#00000045"), {0, 12}, 18);
    Fill(c, Offset(sheet, 8), Palette::OUTLINE);
    Fill(c, sheet, Linear({0, f::BAND_BOTTOM}, {0, SHEET_BOTTOM}, Hex("#fffdf7"), Hex("#fff0d4")));
    const Shape band = Intersect(sheet, HalfPlane({0, f::BAND_BOTTOM}, {0, 1}, sheet.bounds));
    Fill(c, band, Linear({0, f::BAND_TOP}, {0, f::BAND_BOTTOM}, Hex("#ff9ec8"), Hex("#ff5b9e")));
    // A gloss that fades out to nothing, so no edge crosses the caption.
    const float gloss = (f::BAND_TOP + f::BAND_BOTTOM) * 0.5f;
    Fill(c, Intersect(band, HalfPlane({0, gloss}, {0, 1}, sheet.bounds)),
         Linear({0, f::BAND_TOP}, {0, gloss}, WithAlpha(Color(1.0f), 0.45f),
                WithAlpha(Color(1.0f), 0.0f)));
    Fill(c, Intersect(sheet, RoundRect({W * 0.5f, f::BAND_BOTTOM + 4}, {W * 0.5f - 16, 4}, 2)),
         Hex("#d63a7e"));
    // The seam runs in the stretched middle only, so its stitches all stretch
    // alike; the caption sits below it, centred in the band.
    Dashed(c, {{float(f::INSET_LEFT), f::SEAM_Y}, {W - f::INSET_RIGHT, f::SEAM_Y}}, 12, 8, 4,
           WithAlpha(Color(1.0f), 0.85f));
    // Solid piping around the content stretches cleanly in every direction.
    const float top = f::INSET_TOP - 24, bottom = H - f::INSET_BOTTOM + 24;
    const float left = f::INSET_LEFT - 28, right = W - f::INSET_RIGHT + 28;
    Stroke(c,
           RoundRect({(left + right) * 0.5f, (top + bottom) * 0.5f},
                     {(right - left) * 0.5f, (bottom - top) * 0.5f}, 22),
           Hex("#ffc2dc"), 4);
    out.SaveSliced(c, "Textures/UI/dialog_frame",
                   "dialog sheet: caption band, content inside the insets, footer below",
                   {.left = f::INSET_LEFT,
                    .top = f::INSET_TOP,
                    .right = f::INSET_RIGHT,
                    .bottom = f::INSET_BOTTOM});
}

void Panels(ArtWriter& out) {
    {
        Canvas c(256, 256);
        const Shape body = RoundRect({128, 124}, {112, 112}, 44);
        Shadow(c, Offset(body, 6), Hex("#0000003a"), {0, 8}, 12);
        Fill(c, Offset(body, 6), Palette::OUTLINE);
        Fill(c, body, Linear({0, 12}, {0, 236}, Hex("#7fd6ff"), Hex("#37a6ee")));
        const Shape inner = Offset(body, -14);
        Fill(c, inner, Linear({0, 26}, {0, 222}, Hex("#fffdf6"), Hex("#fff1d6")));
        // The stitches stay in the stretched middle, so they all stretch alike.
        Dashed(c, {{64, 38}, {192, 38}}, 10, 7, 3, WithAlpha(Hex("#ffffff"), 0.9f));
        out.SaveSliced(c, "Textures/UI/panel", "framed cream panel",
                       {.left = 64, .top = 64, .right = 64, .bottom = 64});
    }
    {
        Canvas c(128, 128);
        const Shape body = RoundRect({64, 62}, {54, 54}, 26);
        Shadow(c, body, Hex("#00000033"), {0, 5}, 8);
        Fill(c, body, Hex("#ffffff"));
        out.SaveSliced(c, "Textures/UI/panel_plain", "white rounded panel",
                       {.left = 40, .top = 40, .right = 40, .bottom = 40});
    }
    {
        Canvas c(160, 160);
        Fill(c, RoundRect({80, 80}, {76, 76}, 44), Hex("#1b2550c8"));
        out.SaveSliced(c, "Textures/UI/panel_dark", "translucent dark panel for text backdrops",
                       {.left = 56, .top = 56, .right = 56, .bottom = 56});
    }
    DialogFrame(out);
}

// The switch, on or off, its word in the language `code`.
void Toggle(ArtWriter& out, bool on, const std::string& label, const std::string& path) {
    constexpr int W = 192, H = 96;
    Canvas c(W, H);
    const Shape track = RoundRect({96, 46}, {84, 34}, 34);
    const Color base = on ? Palette::GREEN : Palette::GREY;
    Shadow(c, Offset(track, 5), Hex("#00000033"), {0, 4}, 6);
    Fill(c, Offset(track, 5), Palette::OUTLINE);
    Fill(c, track, Linear({0, 12}, {0, 80}, Darken(base, 0.15f), base));
    TextOptions o;
    o.pixelSize = 30;
    o.padding = 6;
    o.maxWidth = 76;  // the half of the track the knob leaves free
    o.maxHeight = 36;
    const glm::vec2 labelAt = on ? glm::vec2(64, 46) : glm::vec2(128, 46);
    const auto text = Fonts::Get().Text(label, labelAt, o);
    if (!text) return out.Fail(path, "cannot letter \"" + label + "\"");
    TextStyle s = Styles::Label();
    s.outer = Darken(base, 0.5f);
    s.outerWidth = 3;
    s.shadow = 0;
    DrawStyledText(c, *text, s);
    const glm::vec2 knob = on ? glm::vec2(142, 46) : glm::vec2(50, 46);
    Sticker(c, Circle(knob, 27),
            {.fill = Hex("#ffffff"),
             .fillBottom = Hex("#e3e9f2"),
             .outline = Palette::OUTLINE,
             .outlineWidth = 4,
             .shadowOffset = 3,
             .gloss = 0.0f});
    out.Save(c, path, on ? "switch on (sound plays)" : "switch off (muted)");
}

void Bars(ArtWriter& out) {
    constexpr int W = 512, H = 80;
    {
        Canvas c(W, H);
        const Shape frame = RoundRect({256, 38}, {244, 28}, 28);
        Shadow(c, Offset(frame, 5), Hex("#00000030"), {0, 4}, 6);
        Fill(c, Offset(frame, 5), Palette::OUTLINE);
        Fill(c, frame, Hex("#ffffff"));
        const Shape well = Offset(frame, -7);
        Fill(c, well, Linear({0, 17}, {0, 59}, Hex("#4a3d5c"), Hex("#6b5c80")));
        out.SaveSliced(c, "Textures/UI/progress_frame", "progress bar frame",
                       {.left = 40, .right = 40});
    }
    {
        Canvas c(W, H);
        const Shape fill = RoundRect({256, 38}, {237, 21}, 21);
        Fill(c, fill, Linear({0, 17}, {0, 59}, Hex("#9cff57"), Hex("#21b34a")));
        // Candy stripes and a gloss line.
        for (int i = -4; i < 24; ++i) {
            const float x = i * 30.0f;
            Fill(c, Intersect(fill, Polygon({{x, 60}, {x + 14, 60}, {x + 34, 16}, {x + 20, 16}})),
                 WithAlpha(Color(1.0f), 0.16f));
        }
        Fill(c, Intersect(fill, RoundRect({256, 27}, {222, 5}, 5)), WithAlpha(Color(1.0f), 0.55f));
        out.SaveSliced(c, "Textures/UI/progress_fill", "progress bar fill",
                       {.left = 40, .right = 40});
    }
    {
        // Tintable pieces of the detergent mix bar.
        Canvas fill(256, 64);
        const Shape f = RoundRect({128, 32}, {120, 22}, 22);
        Fill(fill, f, Linear({0, 10}, {0, 54}, Hex("#ffffff"), Hex("#d9d9d9")));
        Fill(fill, Intersect(f, RoundRect({128, 20}, {104, 5}, 5)), WithAlpha(Color(1.0f), 0.8f));
        out.SaveSliced(fill, "Textures/UI/bar_fill_white", "tintable bar fill",
                       {.left = 32, .right = 32});
        Canvas range(256, 64);
        Fill(range, f, WithAlpha(Color(1.0f), 0.35f));
        Stroke(range, Offset(f, -2), Color(1.0f), 4);
        out.SaveSliced(range, "Textures/UI/bar_range_white", "tintable target range of the mix bar",
                       {.left = 32, .right = 32});
    }
}

void SmallPieces(ArtWriter& out) {
    {
        Canvas c(256, 256);
        RaisedBody(c, Circle({128, 116}, 104), Hex("#f4f8ff"), 14);
        Stroke(c, Circle({128, 116}, 92), WithAlpha(Palette::SKY, 0.7f), 6);
        out.Save(c, "Textures/UI/button_detergent", "round detergent button (icon goes on top)");
    }
    {
        Canvas c(256, 256);
        Fill(c, Circle({128, 123}, 114), Hex("#1b1f33a0"));
        out.Save(c, "Textures/UI/button_cover", "dims a disabled round button");
    }
    {
        Canvas c(128, 128);
        for (int i = 0; i < 8; ++i) {
            const float a = i * PI / 4 - PI / 2;
            const glm::vec2 p = glm::vec2(64, 64) + 42.0f * glm::vec2(std::cos(a), std::sin(a));
            const float alpha = 0.25f + 0.75f * (i / 7.0f);
            const float r = 8.0f + 5.0f * (i / 7.0f);
            Fill(c, Circle(p, r + 3), WithAlpha(Palette::OUTLINE, alpha * 0.8f));
            Fill(c, Circle(p, r), WithAlpha(Color(1.0f), alpha));
        }
        out.Save(c, "Textures/UI/loading_icon", "spinner, turned by the loading screen");
    }
    {
        const std::pair<const char*, Shape> icons[] = {
            {"icon_music", MusicIcon({64, 64}, 100)},
            {"icon_sound", SpeakerIcon({64, 64}, 100)},
        };
        for (const auto& [name, shape] : icons) {
            Canvas c(128, 128);
            Fill(c, Offset(shape, 6), Palette::OUTLINE);
            Fill(c, shape, Color(1.0f));
            out.Save(c, std::string("Textures/UI/") + name, "white icon with outline");
        }
    }
    out.Save(Canvas(4, 4, Color(1.0f)), "Textures/UI/white", "plain white, for tinted images");
}

}  // namespace

void GenerateUi(Tasks& tasks, const Words& words) {
    tasks.push_back([](ArtWriter& out) {
        RoundButton(out, "button_start", Palette::GREEN, PlayIcon({136, 116}, 120));
        RoundButton(out, "button_option", Palette::BLUE, GearIcon({128, 116}, 120));
    });
    tasks.push_back([](ArtWriter& out) {
        RoundButton(out, "button_close", Palette::RED, CloseIcon({128, 116}, 120));
        RoundButton(out, "button_retry", Palette::ORANGE, RetryIcon({128, 118}, 120));
        RoundButton(out, "button_next", Palette::GREEN, NextIcon({132, 116}, 120));
    });
    tasks.push_back([](ArtWriter& out) {
        for (const auto& [name, base] : {std::pair{"button_pill_green", Palette::GREEN},
                                         {"button_pill_orange", Palette::ORANGE},
                                         {"button_pill_blue", Palette::BLUE},
                                         {"button_pill_pink", Palette::PINK},
                                         {"button_pill_grey", Palette::GREY}})
            PillButton(out, std::string("Textures/UI/") + name, base, nullptr);
    });
    // Lettered pictures: one per language.
    struct Labelled {
        const char* name;
        Color base;
        const char* word;
    };
    const Labelled labelled[] = {
        {"button_label_start", Palette::GREEN, "picture.button.start"},
        {"button_label_next", Palette::GREEN, "picture.button.next"},
        {"button_label_retry", Palette::ORANGE, "picture.button.retry"},
        {"button_wash_on", Palette::SKY, "picture.button.wash"},
        {"button_wash_off", Palette::GREY, "picture.button.wash"},
    };
    for (const std::string& code : words.Languages()) {
        for (const Labelled& l : labelled) {
            const std::string path = Words::PathFor(std::string("Textures/UI/") + l.name, code);
            const std::string label = words.Get(code, l.word);
            tasks.push_back([path, base = l.base, label](ArtWriter& out) {
                PillButton(out, path, base, label.c_str());
            });
        }
        for (bool on : {true, false}) {
            const std::string path =
                Words::PathFor(on ? "Textures/UI/toggle_on" : "Textures/UI/toggle_off", code);
            const std::string label =
                words.Get(code, on ? "picture.toggle.on" : "picture.toggle.off");
            tasks.push_back([on, path, label](ArtWriter& out) { Toggle(out, on, label, path); });
        }
    }
    tasks.push_back(Panels);
    tasks.push_back(Bars);
    tasks.push_back(SmallPieces);
}

}  // namespace artgen
