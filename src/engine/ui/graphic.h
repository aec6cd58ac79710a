#pragma once
// Base of everything a canvas draws: images, labels and the invisible
// touch catcher. A graphic covers its element's rectangle; with
// raycastTarget it is a pointer target there, whatever it draws (even with
// alpha 0 or no geometry at all). At most one graphic per object.
//
// Drawing goes through a mesh of quads built in the element's own space
// (canvas units, origin at the pivot); subclasses override OnPopulateMesh.
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"

namespace engine {

class Batch2D;
class RectTransform;
class Texture;
struct UIElement;

struct UIQuad {
    glm::vec2 corners[4];  // bottom-left, top-left, top-right, bottom-right
    glm::vec2 uvs[4];
    Color color;
};

class UIMesh {
  public:
    std::vector<UIQuad> quads;

    void Clear() { quads.clear(); }
    bool Empty() const { return quads.empty(); }
    void AddQuad(const Rect& rect, const Rect& uv, const Color& color);
};

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    float GetAlpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    RectTransform* rectTransform() const;

    // The mesh to draw, in element space.
    void BuildMesh(UIMesh& mesh);
    // Texture sampled by the mesh; null draws flat colour.
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }

    // A second colour multiplied in when drawing, owned by controls: the
    // pressed and disabled looks of buttons, a toggle's mark fading out.
    void SetCrossFadeColor(const Color& c) { crossFade_ = c; }
    const Color& CrossFadeColor() const { return crossFade_; }
    // The colour drawn (colour × cross-fade colour), before canvas-group alpha.
    Color DrawColor() const { return color * crossFade_; }

    // A finer hit test after the rectangle test passed; true by default.
    virtual bool IsRaycastLocationValid(glm::vec2 screenPoint) { return true; }

    // Natural size for layout groups and size fitters (canvas units), or a
    // negative value when the graphic has none.
    virtual float PreferredWidth() { return -1.0f; }
    virtual float PreferredHeight(float width) { return -1.0f; }

    // Engine use: submits this graphic as laid out in `element`.
    virtual void Draw(Batch2D& batch, const UIElement& element);

    void Awake() override;

  protected:
    // Default: one quad over the rectangle in DrawColor().
    virtual void OnPopulateMesh(UIMesh& mesh);

  private:
    Color crossFade_ = Color::White();
    UIMesh scratch_;
};

}  // namespace engine
