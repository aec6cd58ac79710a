#include "engine/render/batch2d.h"

#include "engine/render/text_layout.h"

namespace engine {

void Batch2D::DrawRect(const Rect& rect, const Color& color, int sortOrder, const Rect* clip) {
    DrawTexture(rect, nullptr, color, sortOrder, clip);
}

void Batch2D::DrawTexture(const Rect& r, std::shared_ptr<Texture> texture, const Color& tint,
                          int sortOrder, const Rect* clip, const Rect& uv) {
    const glm::vec2 corners[4] = {
        {r.x, r.y}, {r.x, r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.y}};
    const glm::vec2 uvs[4] = {
        {uv.x, uv.y}, {uv.x, uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.y}};
    DrawQuad(corners, uvs, std::move(texture), tint, sortOrder, clip);
}

void Batch2D::DrawQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4],
                       std::shared_ptr<Texture> texture, const Color& color, int sortOrder,
                       const Rect* clip) {
    if (color.a <= 0) return;
    Quad2D q;
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = corners[i];
        q.uvs[i] = uvs[i];
    }
    q.color = color;
    q.texture = std::move(texture);
    q.sortOrder = sortOrder;
    if (clip) {
        q.clipped = true;
        q.clip = *clip;
    }
    quads_.push_back(std::move(q));
}

void Batch2D::DrawText(const TextLayout& layout, glm::vec2 offset, const Color& tint, int sortOrder,
                       const Rect* clip) {
    std::shared_ptr<Texture> atlas = layout.atlas;
    for (const LaidGlyph& g : layout.glyphs) {
        glm::vec2 mn = g.min + offset, mx = g.max + offset;
        const glm::vec2 corners[4] = {{mn.x, mn.y}, {mn.x, mx.y}, {mx.x, mx.y}, {mx.x, mn.y}};
        const Rect& uv = g.uv;
        const glm::vec2 uvs[4] = {
            {uv.x, uv.y}, {uv.x, uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.y}};
        DrawQuad(corners, uvs, atlas, g.color * tint, sortOrder, clip);
    }
}

}  // namespace engine
