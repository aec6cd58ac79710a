#pragma once
// The 2D layer drawn over all cameras each frame (the UI toolkit draws through
// it): textured or coloured quads and text in screen pixels (bottom-left
// origin), each with a sort order (higher on top; equal orders keep the order
// of submission) and an optional clip rectangle. Submit during the frame, up
// to the renderer's Render hook; the list is emptied after each frame, drawn
// or not (headless).
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine {

class TextLayout;

struct Quad2D {
    glm::vec2 corners[4];  // bottom-left, top-left, top-right, bottom-right
    glm::vec2 uvs[4];
    Color color;
    std::shared_ptr<Texture> texture;  // null: white
    int sortOrder = 0;
    bool clipped = false;
    Rect clip;
};

class Batch2D {
  public:
    void DrawRect(const Rect& rect, const Color& color, int sortOrder = 0,
                  const Rect* clip = nullptr);
    void DrawTexture(const Rect& rect, std::shared_ptr<Texture> texture,
                     const Color& tint = Color::White(), int sortOrder = 0,
                     const Rect* clip = nullptr, const Rect& uv = {0, 0, 1, 1});
    // Any four corners (rotated or skewed), bottom-left then clockwise.
    void DrawQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4],
                  std::shared_ptr<Texture> texture, const Color& color, int sortOrder = 0,
                  const Rect* clip = nullptr);
    // Text laid out by TextLayout, moved by `offset` and tinted (alpha fades it).
    void DrawText(const TextLayout& layout, glm::vec2 offset = {0, 0},
                  const Color& tint = Color::White(), int sortOrder = 0,
                  const Rect* clip = nullptr);

    const std::vector<Quad2D>& Quads() const { return quads_; }
    size_t Size() const { return quads_.size(); }
    void Clear() { quads_.clear(); }

  private:
    std::vector<Quad2D> quads_;
};

}  // namespace engine
