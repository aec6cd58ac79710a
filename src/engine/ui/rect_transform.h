#pragma once
// Placement of a UI element inside its parent's rectangle.
//
// The parent's rectangle is split by the anchors (fractions of its size); the
// element's size is the anchored span plus sizeDelta, and anchoredPosition
// places the element's pivot relative to the anchors' reference point. The
// result is written into the object's Transform (local x, y), so the world
// position of a UI object is in screen pixels and its lossy scale includes the
// canvas scale factor. A move of the Transform made by code, a tween or an
// animation is folded back into anchoredPosition at the next layout.
//
// Layout happens in the UI pass of every frame (before input dispatch and
// before drawing) and on demand: the queries below bring the element and its
// ancestors up to date first, so a test can read a rectangle right after
// building it.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class LayoutGroup;
class ContentSizeFitter;
class SafeAreaFitter;
class CanvasSystem;

class RectTransform final : public Component {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The corners' distances from their anchors: offsetMin is the lower-left
    // corner (left, bottom), offsetMax the upper-right one (right, top).
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsetMin(glm::vec2 value);
    void SetOffsetMax(glm::vec2 value);
    void SetOffsets(glm::vec2 min, glm::vec2 max) {
        SetOffsetMin(min);
        SetOffsetMax(max);
    }
    // Inset edges as a layout editor shows them for a stretched element:
    // left = offsetMin.x, bottom = offsetMin.y, right = -offsetMax.x, top = -offsetMax.y.
    float Left() const { return offsetMin().x; }
    float Right() const { return -offsetMax().x; }
    float Top() const { return -offsetMax().y; }
    float Bottom() const { return offsetMin().y; }
    void SetLeft(float v) { SetOffsetMin({v, offsetMin().y}); }
    void SetRight(float v) { SetOffsetMax({-v, offsetMax().y}); }
    void SetTop(float v) { SetOffsetMax({offsetMax().x, -v}); }
    void SetBottom(float v) { SetOffsetMin({offsetMin().x, v}); }

    // Builder shorthands.
    // Fills the parent, inset by the given edges.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Anchors and pivot at one point of the parent (0..1 each), with a size.
    void Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size);
    // Sets the size along one axis with the current anchors (a stretched
    // axis keeps its anchors; sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins one edge of the element to the same edge of the parent.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The element's rectangle in its own space (origin at the pivot), in
    // canvas units, as of the latest layout (which this call brings up to date).
    Rect rect();
    // The axis-aligned box around the element on screen, in pixels (origin
    // bottom-left).
    Rect GetScreenRect();
    // Corners in world space (= screen pixels for screen-space canvases):
    // bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 corners[4]);
    void GetLocalCorners(glm::vec3 corners[4]);
    // Whether a screen point (pixels) lies inside the element's rectangle,
    // rotation and scale included.
    bool ContainsScreenPoint(glm::vec2 screenPoint);
    // A screen point in the element's own space; false when it cannot be
    // mapped (a degenerate scale).
    bool ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local);

    RectTransform* ParentRect() const;
    // The nearest canvas on this object or above, and the root canvas.
    Canvas* GetCanvas() const;
    Canvas* GetRootCanvas() const;

    // Brings this element (and its ancestors) up to date now.
    void ForceUpdate();

    // The element's components that take part in layout, hit testing and
    // drawing (cached; the cache follows component additions and removals).
    Graphic* GetGraphic();
    CanvasGroup* GetCanvasGroup();
    RectMask* GetRectMask();
    LayoutGroup* GetLayoutGroup();
    ContentSizeFitter* GetContentSizeFitter();
    SafeAreaFitter* GetSafeAreaFitter();
    Canvas* GetOwnCanvas();

    // The element of an object, added when missing.
    static RectTransform* Of(GameObject* object);
    // The element of an object, or null (a cheap exact-type scan).
    static RectTransform* Find(const GameObject& object);

    // Engine use (layout pass): computes the local rectangle from the parent's
    // and writes the transform.
    void ApplyLayout(const Rect& parentRect);
    void SetRootRect(const Rect& localRect) { rect_ = localRect; }
    const Rect& LayoutRect() const { return rect_; }
    // World matrix and screen box as of the last full pass (hit testing).
    glm::mat4 worldMatrix{1.0f};

  private:
    friend class Canvas;
    void RefreshCache();
    void UpdateChain();

    Rect rect_{-50, -50, 100, 100};
    glm::vec2 written_{0.0f};  // local x, y last written to the transform

    size_t cacheCount_ = static_cast<size_t>(-1);
    uint64_t cacheLast_ = 0;
    Ref<Graphic> graphic_;
    Ref<CanvasGroup> group_;
    Ref<RectMask> mask_;
    Ref<LayoutGroup> layoutGroup_;
    Ref<ContentSizeFitter> fitter_;
    Ref<SafeAreaFitter> safeArea_;
    Ref<Canvas> canvas_;
};

// A new scene object with a RectTransform, under `parent` (a root when null).
GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);

}  // namespace engine
