#include "engine/ui/label.h"

#include <cmath>

#include "engine/render/batch2d.h"
#include "engine/render/font.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Laid out far taller than any text, from the top, to measure it.
constexpr float MEASURE_HEIGHT = 1.0e7f;

TextMargins Scaled(const TextMargins& m, float s) {
    return {m.left * s, m.top * s, m.right * s, m.bottom * s};
}
bool SameMargins(const TextMargins& a, const TextMargins& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

std::shared_ptr<Font> TextGraphic::GetFont() const {
    return font.empty() ? Font::Default() : Font::Load(font);
}

std::shared_ptr<Texture> TextGraphic::MainTexture() const {
    std::shared_ptr<Font> f = GetFont();
    return f ? f->Atlas() : nullptr;
}

std::vector<TextRun> TextGraphic::Runs(float scale) const {
    // Alpha is applied as a tint when drawing, so fades keep the layout.
    const Color base = DrawColor().WithAlpha(1.0f);
    if (UsesMarkup()) return RichText::Parse(text, fontSize * scale, base);
    return {TextRun{text, fontSize * scale, base}};
}

TextLayout& TextGraphic::LayoutFor(Font& f, const Rect& pixels, float scale) {
    Cache& c = pixels.height >= MEASURE_HEIGHT ? measureCache_ : drawCache_;
    const TextMargins margins = Scaled(Margins(), scale);
    const Color base = DrawColor().WithAlpha(1.0f);
    const bool same = c.valid && c.text == text && c.font == f.Name() && c.fontSize == fontSize &&
                      c.lineSpacing == lineSpacing && c.outline == outline && c.scale == scale &&
                      c.alignment == alignment && c.wrap == wordWrap && c.bestFit == bestFit &&
                      c.minFontSize == minFontSize && SameMargins(c.margins, margins) &&
                      c.rect == pixels && c.color == base && c.outlineColor == outlineColor &&
                      c.atlasGeneration == f.AtlasGeneration();
    if (same) return c.layout;
    TextSettings settings;
    settings.rect = pixels;
    settings.alignment = alignment;
    settings.wrap = wordWrap;
    settings.lineSpacing = lineSpacing;
    settings.margins = margins;
    settings.outline = outline * scale;
    settings.outlineColor = outlineColor;
    settings.shrinkToFit = bestFit;
    settings.minSize = minFontSize * scale;
    const std::vector<TextRun> runs = Runs(scale);
    c.layout = TextLayout::Build(f, runs, settings);
    c.text = text;
    c.font = f.Name();
    c.fontSize = fontSize;
    c.lineSpacing = lineSpacing;
    c.outline = outline;
    c.scale = scale;
    c.alignment = alignment;
    c.wrap = wordWrap;
    c.bestFit = bestFit;
    c.minFontSize = minFontSize;
    c.margins = margins;
    c.rect = pixels;
    c.color = base;
    c.outlineColor = outlineColor;
    // Building may have emptied the atlas to make room; the layout records it.
    c.atlasGeneration = c.layout.atlasGeneration;
    c.valid = true;
    return c.layout;
}

float TextGraphic::PreferredWidth() {
    std::shared_ptr<Font> f = GetFont();
    if (!f) return -1.0f;
    const bool wrap = wordWrap;
    wordWrap = false;
    const TextLayout& layout = LayoutFor(*f, {0, 0, MEASURE_HEIGHT, MEASURE_HEIGHT}, 1.0f);
    wordWrap = wrap;
    measureCache_.valid = false;  // measured without wrapping
    const TextMargins m = Margins();
    return layout.bounds.width + m.left + m.right;
}

float TextGraphic::PreferredHeight(float width) {
    std::shared_ptr<Font> f = GetFont();
    if (!f) return -1.0f;
    const TextLayout& layout = LayoutFor(*f, {0, 0, width, MEASURE_HEIGHT}, 1.0f);
    const TextMargins m = Margins();
    return layout.bounds.height + m.top + m.bottom;
}

namespace {
// Pixels per canvas unit along x (the canvas scale times any local scale).
float PixelsPerUnit(const glm::mat4& m) {
    return std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]);
}
}  // namespace

Rect TextGraphic::TextBounds(const UIElement& e) {
    if (text.empty()) return {};
    std::shared_ptr<Font> f = GetFont();
    const float scale = PixelsPerUnit(e.rect->worldMatrix);
    if (!f || scale <= 0) return {};
    const Rect& box = e.screenBox;
    const Rect& b = LayoutFor(*f, {0, 0, box.width, box.height}, scale).bounds;
    return {b.x + box.x, b.y + box.y, b.width, b.height};
}

void TextGraphic::Draw(Batch2D& batch, const UIElement& e) {
    if (text.empty()) return;
    std::shared_ptr<Font> f = GetFont();
    if (!f) return;
    const float scale = PixelsPerUnit(e.rect->worldMatrix);
    if (scale <= 0) return;
    // Laid out at the origin and moved into place, so a scrolling label keeps its layout.
    const Rect& box = e.screenBox;
    const TextLayout& layout = LayoutFor(*f, {0, 0, box.width, box.height}, scale);
    const float alpha = DrawColor().a * e.alpha;
    if (alpha <= 0) return;
    const Rect* clip = e.clipped ? &e.clip : nullptr;
    const glm::vec2 offset(box.x, box.y);
    for (const LaidGlyph& g : layout.glyphs) {
        const glm::vec2 mn = g.min + offset, mx = g.max + offset;
        // A long document in a scroll view: only the glyphs in view are drawn.
        if (clip &&
            (mx.x <= clip->x || mn.x >= clip->XMax() || mx.y <= clip->y || mn.y >= clip->YMax()))
            continue;
        const glm::vec2 corners[4] = {{mn.x, mn.y}, {mn.x, mx.y}, {mx.x, mx.y}, {mx.x, mn.y}};
        const Rect& uv = g.uv;
        const glm::vec2 uvs[4] = {
            {uv.x, uv.y}, {uv.x, uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.y}};
        Color c = g.color;
        c.a *= alpha;
        batch.DrawQuad(corners, uvs, layout.atlas, c, e.sortingOrder, clip);
    }
}

}  // namespace engine
