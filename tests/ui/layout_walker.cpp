#include "ui/layout_walker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_image.h"

namespace layout_check {

namespace {

using engine::Color;
using engine::Rect;
using engine::UIElement;

// Half a pixel of rounding either way.
constexpr float SLACK = 0.5f;

// Pictures whose content is lettering (pictures are named by their file).
bool IsTextPicture(const std::string& name) {
    for (const char* prefix : {"praise_", "button_label_", "rank_"})
        if (name.rfind(prefix, 0) == 0) return true;
    for (const char* whole : {"logo", "awesome", "clear", "good", "great", "nice", "perfect"})
        if (name == whole) return true;
    return false;
}

std::string Show(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)..(%.0f, %.0f)", r.x, r.y, r.XMax(), r.YMax());
    return buf;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK &&
           inner.XMax() <= outer.XMax() + SLACK && inner.YMax() <= outer.YMax() + SLACK;
}

float Channel(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(const Color& c) {
    return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}
Color Over(const Color& src, const Color& dst) {
    const float a = std::clamp(src.a, 0.0f, 1.0f);
    return {src.r * a + dst.r * (1 - a), src.g * a + dst.g * (1 - a), src.b * a + dst.b * (1 - a),
            1.0f};
}

// The colour one graphic draws at a screen point (straight alpha), if any.
std::optional<Color> Sample(const UIElement& e, glm::vec2 p) {
    if (e.alpha <= 0 || !e.screenBox.Contains(p)) return std::nullopt;
    if (e.clipped && !e.clip.Contains(p)) return std::nullopt;
    if (dynamic_cast<engine::TextGraphic*>(e.graphic)) return std::nullopt;
    const glm::vec4 local = glm::inverse(e.rect->worldMatrix) * glm::vec4(p, 0.0f, 1.0f);
    engine::UIMesh mesh;
    e.graphic->BuildMesh(mesh);
    const std::shared_ptr<engine::Texture> texture = e.graphic->MainTexture();
    std::optional<Color> out;
    for (const engine::UIQuad& q : mesh.quads) {
        const glm::vec2 lo = glm::min(q.corners[0], q.corners[2]);
        const glm::vec2 hi = glm::max(q.corners[0], q.corners[2]);
        if (local.x < lo.x || local.y < lo.y || local.x > hi.x || local.y > hi.y) continue;
        const glm::vec2 size = q.corners[2] - q.corners[0];
        const float s = size.x != 0 ? (local.x - q.corners[0].x) / size.x : 0.0f;
        const float t = size.y != 0 ? (local.y - q.corners[0].y) / size.y : 0.0f;
        // Corners: bottom-left, top-left, top-right, bottom-right.
        const glm::vec2 uv = (1 - s) * (1 - t) * q.uvs[0] + (1 - s) * t * q.uvs[1] +
                             s * t * q.uvs[2] + s * (1 - t) * q.uvs[3];
        Color c = q.color;
        if (texture) c = c * texture->GetPixelBilinear(uv.x, uv.y);
        c.a *= e.alpha;
        out = c;
    }
    return out;
}

// What lies behind a point, composited from the elements [0, end): over a
// black and over a white world (equal where the UI is opaque there).
struct Backdrop {
    Color overBlack{0, 0, 0, 1}, overWhite{1, 1, 1, 1};
};
Backdrop BehindAt(const std::vector<UIElement>& elements, size_t end, glm::vec2 p) {
    Backdrop b;
    for (size_t i = 0; i < end; ++i)
        if (std::optional<Color> c = Sample(elements[i], p)) {
            b.overBlack = Over(*c, b.overBlack);
            b.overWhite = Over(*c, b.overWhite);
        }
    return b;
}
bool IsPartOf(const engine::GameObject& o, const engine::GameObject& whole) {
    for (const engine::Transform* t = &o.transform; t; t = t->GetParent())
        if (&t->gameObject() == &whole) return true;
    return false;
}

// How much of a point the elements drawn after `index` cover (0..1), leaving
// out the element's own parts (a button's face over its hit area).
float CoverAbove(const std::vector<UIElement>& elements, size_t index, glm::vec2 p) {
    const engine::GameObject& self = elements[index].graphic->gameObject();
    float clear = 1.0f;
    for (size_t i = index + 1; i < elements.size(); ++i)
        if (IsPartOf(elements[i].graphic->gameObject(), self))
            continue;
        else if (std::optional<Color> c = Sample(elements[i], p))
            clear *= 1.0f - std::clamp(c->a, 0.0f, 1.0f);
    return 1.0f - clear;
}

struct Text {
    size_t index;
    std::string text;
    Rect box;  // pixels, as visible (clipped)
    const UIElement* element;
    engine::TextGraphic* label;  // null for a picture of text
};

// The box of a picture's opaque pixels on screen.
Rect OpaqueBox(const UIElement& e) {
    auto* image = dynamic_cast<engine::UIImage*>(e.graphic);
    if (!image || !image->sprite || !image->sprite->texture) return e.screenBox;
    const engine::Texture2D& tex = *image->sprite->texture;
    const int w = tex.Width(), h = tex.Height();
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2)
            if (tex.GetPixel(x, y).a > 0.1f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    const Rect& b = e.screenBox;
    return {b.x + b.width * x0 / w, b.y + b.height * y0 / h, b.width * (x1 - x0 + 2) / w,
            b.height * (y1 - y0 + 2) / h};
}

Rect ScreenOf(const engine::World& world) {
    engine::ScreenRect s = world.screen.safeArea;
    if (s.width <= 0 || s.height <= 0)
        return {0, 0, static_cast<float>(world.screen.width),
                static_cast<float>(world.screen.height)};
    return {s.x, s.y, s.width, s.height};
}

float UnitsPerPixel(const UIElement& e) {
    engine::Canvas* canvas = e.rect->GetRootCanvas();
    const float f = canvas ? canvas->ScaleFactor() : 1.0f;
    return f > 0 ? 1.0f / f : 1.0f;
}

std::vector<glm::vec2> SamplePoints(const Rect& r) {
    std::vector<glm::vec2> points;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 9; ++i)
            points.push_back({r.x + r.width * (0.1f + 0.8f * i / 8.0f),
                              r.y + r.height * (0.2f + 0.3f * static_cast<float>(j))});
    return points;
}

void CheckContrast(const std::vector<UIElement>& elements, const Text& t, const Rules& rules,
                   std::vector<Fault>& faults) {
    engine::TextGraphic* label = t.label;
    const float units = label->fontSize;
    const float needed =
        units >= rules.largeTextUnits ? rules.largeTextContrast : rules.textContrast;
    Color ink = label->DrawColor();
    ink.a *= t.element->alpha;
    const bool solidOutline = label->outline >= 3.0f && label->outlineColor.a >= 0.6f;
    float worst = 21.0f;
    for (glm::vec2 p : SamplePoints(t.box)) {
        const Backdrop b = BehindAt(elements, t.index, p);
        for (Color behind : {b.overBlack, b.overWhite}) {
            if (solidOutline) behind = Over(label->outlineColor, behind);
            const Color front = Over(ink, behind);
            worst = std::min(
                worst, ContrastRatio(front.r, front.g, front.b, behind.r, behind.g, behind.b));
        }
    }
    if (worst + 1e-3f < needed) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%.2f:1 against its backdrop, needs %.1f:1 (%.0f units)",
                      worst, needed, units);
        faults.push_back({"contrast", t.text, buf});
    }
}

// The panel a text sits on: the topmost picture under its middle drawn before it.
const UIElement* PanelOf(const std::vector<UIElement>& elements, const Text& t) {
    const glm::vec2 mid = t.box.Center();
    for (size_t i = t.index; i-- > 0;) {
        const UIElement& e = elements[i];
        if (dynamic_cast<engine::TextGraphic*>(e.graphic)) continue;
        if (std::optional<Color> c = Sample(e, mid); c && c->a >= 0.5f) return &e;
    }
    return nullptr;
}

void CheckTargets(const std::vector<UIElement>& elements, const Rules& rules,
                  std::vector<Fault>& faults) {
    for (size_t i = 0; i < elements.size(); ++i) {
        const UIElement& e = elements[i];
        engine::GameObject& o = e.graphic->gameObject();
        if (!e.graphic->raycastTarget || e.blocked || e.alpha <= 0) continue;
        auto* selectable = o.GetComponent<engine::Selectable>();
        const bool control =
            (selectable && selectable->IsActiveAndEnabled() && selectable->IsInteractable()) ||
            o.GetComponent<engine::EventTrigger>();
        if (!control || rules.exempt.count(o.name)) continue;
        if (CoverAbove(elements, i, e.screenBox.Center()) >= 0.5f) continue;
        const float k = UnitsPerPixel(e);
        const float side = std::min(e.screenBox.width, e.screenBox.height) * k;
        if (side + SLACK < rules.minTargetUnits) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "%.0f x %.0f units, needs %.0f", e.screenBox.width * k,
                          e.screenBox.height * k, rules.minTargetUnits);
            faults.push_back({"touch target", o.name, buf});
        }
    }
}

// Pixels per reference unit of the scene's UI (any root canvas).
float SceneUnitsPerPixel(const std::vector<UIElement>& elements) {
    return elements.empty() ? 1.0f : UnitsPerPixel(elements.front());
}

void CheckTools(const std::vector<engine::GameObject*>& tools, float unitsPerPixel,
                const Rules& rules, std::vector<Fault>& faults) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    for (engine::GameObject* tool : tools) {
        if (!tool || !tool->ActiveInHierarchy()) continue;
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (engine::MeshRenderer* r : tool->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (!r->IsActiveAndEnabled()) continue;
            const engine::Bounds b = r->GetBounds();
            for (int k = 0; k < 8; ++k) {
                const glm::vec3 corner{k & 1 ? b.Max().x : b.Min().x, k & 2 ? b.Max().y : b.Min().y,
                                       k & 4 ? b.Max().z : b.Min().z};
                const glm::vec3 s = camera->WorldToScreenPoint(corner);
                lo = glm::min(lo, glm::vec2(s));
                hi = glm::max(hi, glm::vec2(s));
            }
        }
        if (hi.x < lo.x) continue;
        const float side = std::min(hi.x - lo.x, hi.y - lo.y) * unitsPerPixel;
        if (side + SLACK < rules.minTargetUnits) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%.0f units across on screen, needs %.0f", side,
                          rules.minTargetUnits);
            faults.push_back({"touch target", tool->name, buf});
        }
    }
}

}  // namespace

float ContrastRatio(float r1, float g1, float b1, float r2, float g2, float b2) {
    const float l1 = Luminance({r1, g1, b1, 1}), l2 = Luminance({r2, g2, b2, 1});
    return (std::max(l1, l2) + 0.05f) / (std::min(l1, l2) + 0.05f);
}

std::vector<Fault> Check(engine::World& world, const std::vector<engine::GameObject*>& tools,
                         const Rules& rules) {
    engine::CanvasSystem& canvases = engine::CanvasSystem::Of(world);
    canvases.UpdateLayout();
    const std::vector<UIElement> elements =
        canvases.Elements();  // a copy: sampling lays nothing out
    const Rect screen = ScreenOf(world);
    std::vector<Fault> faults;

    // The texts a player reads now.
    std::vector<Text> texts;
    for (size_t i = 0; i < elements.size(); ++i) {
        const UIElement& e = elements[i];
        if (e.alpha <= 0.05f || e.graphic->DrawColor().a <= 0.05f) continue;
        Text t{i, "", {}, &e, nullptr};
        if (auto* label = dynamic_cast<engine::TextGraphic*>(e.graphic)) {
            if (label->GetText().empty()) continue;
            t.label = label;
            t.text = engine::RichText::StripTags(label->GetText());
            t.box = label->TextBounds(e);
        } else if (auto* image = dynamic_cast<engine::UIImage*>(e.graphic);
                   image && image->sprite && IsTextPicture(image->sprite->name)) {
            t.text = "picture " + image->sprite->name;
            t.box = OpaqueBox(e);
        } else {
            continue;
        }
        if (e.clipped) t.box = Rect::Intersect(t.box, e.clip);
        if (t.box.width <= 0 || t.box.height <= 0) continue;
        if (CoverAbove(elements, i, t.box.Center()) >= 0.5f) continue;  // behind a shade or panel
        if (t.text.size() > 60) t.text = t.text.substr(0, 57) + "...";
        texts.push_back(t);
    }

    for (const Text& t : texts) {
        if (!Inside(t.box, screen))
            faults.push_back(
                {"outside the safe area", t.text, Show(t.box) + " on " + Show(screen)});
        if (const UIElement* panel = PanelOf(elements, t)) {
            Rect area = panel->screenBox;
            if (panel->clipped) area = Rect::Intersect(area, panel->clip);
            if (!Inside(t.box, area))
                faults.push_back(
                    {"outside its panel", t.text,
                     Show(t.box) + " on " + panel->graphic->gameObject().name + " " + Show(area)});
        }
        if (t.label) CheckContrast(elements, t, rules, faults);
    }
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b) {
            const Rect both = Rect::Intersect(texts[a].box, texts[b].box);
            if (both.width > 1.0f && both.height > 1.0f)
                faults.push_back({"overlap", texts[a].text,
                                  "overlaps \"" + texts[b].text + "\" over " + Show(both)});
        }
    CheckTargets(elements, rules, faults);
    CheckTools(tools, SceneUnitsPerPixel(elements), rules, faults);
    return faults;
}

std::string Describe(const Fault& f) {
    return "[" + f.rule + "] \"" + f.text + "\": " + f.detail;
}

}  // namespace layout_check
