#pragma once
// The UI pass of the world: lays out every canvas, keeps the graphics in
// draw order (canvas sort order, then hierarchy order: later siblings above
// earlier ones, children above their parent) and answers pointer hit tests
// against that order. It runs first in the frame (before input dispatch) and
// again before drawing.
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"
#include "engine/ui/event_data.h"
#include "engine/ui/graphic.h"

namespace engine {

class Batch2D;
class Canvas;
class GameObject;
class RectTransform;
class Texture;
class World;

// One drawn (or hit-testable) graphic as of the latest pass.
struct UIElement {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    Rect screenBox;  // pixels
    Rect clip;       // pixels; valid when clipped
    bool clipped = false;
    bool blocked = false;  // a canvas group above stops pointer events
    float alpha = 1.0f;    // product of the canvas groups' alphas
    int sortingOrder = 0;
};

class CanvasSystem : public System {
  public:
    CanvasSystem();
    static CanvasSystem& Of(World& world);

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    // Lays out every enabled root canvas and rebuilds the draw order.
    void UpdateLayout();
    const std::vector<UIElement>& Elements() const { return elements_; }

    // Pointer targets under a screen point, topmost first, as of the latest
    // pass (RaycastAll lays out first).
    void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results);
    GameObject* RaycastTop(glm::vec2 screenPoint);
    // Hit test against the current pass without laying out again.
    GameObject* RaycastCurrent(glm::vec2 screenPoint, RaycastResult* result = nullptr);

    // Lays out and submits every visible graphic, in draw order (each with
    // its canvas's sort order).
    void Submit(Batch2D& batch);

    void PreUpdate() override;
    int Order() const override { return -200; }

  private:
    struct Frame;
    void Visit(GameObject& object, const Frame& parent, int bucket);
    bool Hits(const UIElement& e, glm::vec2 p) const;

    World* world_ = nullptr;
    std::vector<Ref<Canvas>> canvases_;
    struct Bucket {
        int sortingOrder = 0;
        int sequence = 0;
        std::vector<UIElement> elements;
    };
    std::vector<Bucket> buckets_;
    int bucketCount_ = 0;
    std::vector<int> bucketOrder_;
    std::vector<UIElement> elements_;
};

// Hands the UI to the renderer's 2D overlay each frame, just before the
// renderer draws, when a graphics device exists (headless nothing is drawn).
class UIRenderSystem : public System {
  public:
    void Render() override;
    int Order() const override { return 900; }
};

}  // namespace engine
