/*
 * Lays out the canvas trees and flattens them into one list in draw order, which both drawing and
 * pointer tests use. Visit walks each tree depth first, passing matrix, clip, alpha and blocking
 * down, and collects graphics into buckets, one per root or self-sorting nested canvas.
 * UpdateLayout then sorts the buckets and joins them. Submit draws the list from front to back of
 * the array, and the raycasts read it in reverse, so the last element drawn is the first one hit.
 */
#include "engine/ui/canvas_system.h"

#include <algorithm>
#include <glm/mat4x4.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/batch2d.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area_fitter.h"

namespace engine {

// State inherited on the way down. Each visit works on its own copy, so a mask or group affects
// its subtree but not its siblings.
struct CanvasSystem::Frame {
    glm::mat4 world{1.0f};
    Rect parentRect;
    Rect clip;
    bool clipped = false;
    bool blocked = false;
    float alpha = 1.0f;
    bool root = false;
};

CanvasSystem::CanvasSystem() : world_(World::TryCurrent()) {}

CanvasSystem& CanvasSystem::Of(World& world) {
    return world.GetSystem<CanvasSystem>();
}

void CanvasSystem::Register(Canvas* canvas) {
    // A canvas listed twice would be laid out and drawn twice.
    for (auto& c : canvases_)
        if (c.Get() == canvas) return;
    canvases_.emplace_back(canvas);
}

void CanvasSystem::Unregister(Canvas* canvas) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Ref<Canvas>& c) { return !c || c.Get() == canvas; }),
                    canvases_.end());
}

namespace {
// Axis-aligned bounds of the transformed rectangle, from its four corners. Under rotation they are
// larger than the shape: a 2x2 square turned by 45 degrees gets a box about 2.83 wide.
Rect BoxOf(const glm::mat4& m, const Rect& r) {
    const glm::vec2 local[4] = {{r.x, r.y}, {r.x, r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.y}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const glm::vec2& p : local) {
        const float x = m[0][0] * p.x + m[1][0] * p.y + m[3][0];
        const float y = m[0][1] * p.x + m[1][1] * p.y + m[3][1];
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Local TRS of a transform; the common unrotated case without the quaternion.
glm::mat4 LocalMatrix(const Transform& t) {
    const glm::quat& q = t.localRotation;
    // A unit quaternion with no x, y or z part is no rotation, so scale and position alone make up
    // the matrix.
    if (q.x == 0 && q.y == 0 && q.z == 0) {
        glm::mat4 m(1.0f);
        m[0][0] = t.localScale.x;
        m[1][1] = t.localScale.y;
        m[2][2] = t.localScale.z;
        m[3] = glm::vec4(t.localPosition, 1.0f);
        return m;
    }
    return t.GetLocalMatrix();
}
}  // namespace

void CanvasSystem::UpdateLayout() {
    World* world = world_ ? world_ : World::TryCurrent();
    if (!world) return;
    // Buckets are emptied but kept, so their element storage is reused by the next layout.
    for (Bucket& b : buckets_) b.elements.clear();
    bucketCount_ = 0;
    auto newBucket = [&](int order) {
        if (bucketCount_ >= static_cast<int>(buckets_.size())) buckets_.emplace_back();
        Bucket& b = buckets_[bucketCount_];
        b.sortingOrder = order;
        b.sequence = bucketCount_;
        b.elements.clear();
        // Returns an index, since a reference would not survive buckets_ growing during the visit.
        return bucketCount_++;
    };

    // Canvases may register or leave while the tree is visited; walk a copy.
    std::vector<Ref<Canvas>> canvases = canvases_;
    for (const Ref<Canvas>& ref : canvases) {
        Canvas* canvas = ref.Get();
        if (!canvas || !canvas->IsActiveAndEnabled() || canvas->IsDestroying()) continue;
        // Nested canvases are reached through their root's tree; starting from them too would add
        // their graphics twice.
        if (!canvas->IsRootCanvas()) continue;
        canvas->ApplyRootLayout();
        Frame f;
        f.world = canvas->transform().GetLocalToWorldMatrix();
        f.root = true;
        Visit(canvas->gameObject(), f, newBucket(canvas->sortOrder));
    }

    bucketOrder_.resize(bucketCount_);
    for (int i = 0; i < bucketCount_; ++i) bucketOrder_[i] = i;
    // The stable sort keeps equal orders in the sequence they were visited: orders 5, 0, 5 come
    // out as buckets 1, 0, 2.
    std::stable_sort(bucketOrder_.begin(), bucketOrder_.end(), [&](int a, int b) {
        return buckets_[a].sortingOrder < buckets_[b].sortingOrder;
    });
    elements_.clear();
    for (int i : bucketOrder_)
        elements_.insert(elements_.end(), buckets_[i].elements.begin(), buckets_[i].elements.end());
}

void CanvasSystem::Visit(GameObject& o, const Frame& parent, int bucket) {
    if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
    Frame f = parent;
    f.root = false;
    RectTransform* rt = RectTransform::Find(o);
    if (!rt) {
        // A plain object inside a canvas: it moves its children but has no rectangle.
        f.world = parent.world * LocalMatrix(o.transform);
        f.parentRect = Rect{};
        for (size_t i = 0; i < o.Children().size(); ++i) Visit(*o.Children()[i], f, bucket);
        return;
    }
    // A root already has its rectangle and matrix from ApplyRootLayout. For the others the fitters
    // come first, because ApplyLayout works from what they set.
    if (!parent.root) {
        if (SafeAreaFitter* s = rt->GetSafeAreaFitter(); s && s->IsActiveAndEnabled()) s->Fit(*rt);
        if (ContentSizeFitter* fit = rt->GetContentSizeFitter(); fit && fit->IsActiveAndEnabled())
            fit->Fit(*rt, parent.parentRect.width, parent.parentRect.height);
        rt->ApplyLayout(parent.parentRect);
        f.world = parent.world * LocalMatrix(o.transform);
        if (Canvas* nested = rt->GetOwnCanvas();
            nested && nested->overrideSorting && nested->IsActiveAndEnabled()) {
            // A nested canvas with its own sorting leaves its parent's bucket and competes with
            // all the others by order. It still inherits the alpha, clip and blocking gathered so
            // far.
            if (bucketCount_ >= static_cast<int>(buckets_.size())) buckets_.emplace_back();
            Bucket& b = buckets_[bucketCount_];
            b.sortingOrder = nested->sortOrder;
            b.sequence = bucketCount_;
            b.elements.clear();
            bucket = bucketCount_++;
        }
    }
    rt->worldMatrix = f.world;
    const Rect& local = rt->LayoutRect();
    const Rect box = BoxOf(f.world, local);

    if (CanvasGroup* g = rt->GetCanvasGroup(); g && g->IsActiveAndEnabled()) {
        // Groups of alpha 0.5 inside 0.5 give 0.25; with ignoreParentGroups the inner one starts
        // afresh at 0.5.
        if (g->ignoreParentGroups) {
            f.alpha = g->alpha;
            f.blocked = !g->blocksRaycasts;
        } else {
            f.alpha *= g->alpha;
            f.blocked = f.blocked || !g->blocksRaycasts;
        }
    }
    if (RectMask* m = rt->GetRectMask(); m && m->IsActiveAndEnabled()) {
        // Nested masks narrow the clip to their overlap. The clip is the axis-aligned box, so a
        // rotated mask clips to its bounds. Coming before the graphic, the mask also clips its own
        // object's graphic.
        f.clip = f.clipped ? Rect::Intersect(f.clip, box) : box;
        f.clipped = true;
    }
    if (Graphic* g = rt->GetGraphic(); g && g->IsActiveAndEnabled()) {
        UIElement e;
        e.graphic = g;
        e.rect = rt;
        e.screenBox = box;
        e.clip = f.clip;
        e.clipped = f.clipped;
        e.blocked = f.blocked;
        e.alpha = f.alpha;
        e.sortingOrder = buckets_[bucket].sortingOrder;
        // Added before the children are visited, so a parent draws beneath them.
        buckets_[bucket].elements.push_back(e);
    }
    // Runs before the children are visited, so that their own layout picks up what it arranged.
    if (LayoutGroup* lg = rt->GetLayoutGroup(); lg && lg->IsActiveAndEnabled()) lg->Arrange(*rt);

    f.parentRect = local;
    for (size_t i = 0; i < o.Children().size(); ++i) Visit(*o.Children()[i], f, bucket);
}

bool CanvasSystem::Hits(const UIElement& e, glm::vec2 p) const {
    Graphic* g = e.graphic;
    if (e.blocked || !g->raycastTarget || g->IsDestroying() || !g->IsActiveAndEnabled())
        return false;
    if (e.clipped && !e.clip.Contains(p)) return false;
    if (!e.screenBox.Contains(p)) return false;
    const glm::mat4& m = e.rect->worldMatrix;
    // Without these terms the screen box is the exact shape and the test above is enough.
    if (m[1][0] != 0 || m[0][1] != 0) {
        // Rotated: test in the element's own space.
        const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
        // An element squashed to no area has no inverse and cannot be hit.
        if (std::abs(det) < 1e-12f) return false;
        const glm::vec2 d(p.x - m[3][0], p.y - m[3][1]);
        // Applies the inverse of the 2x2 part: with a quarter turn, an offset of (0, 5) on screen
        // maps back to (5, 0) in the element.
        const glm::vec2 local((d.x * m[1][1] - d.y * m[1][0]) / det,
                              (d.y * m[0][0] - d.x * m[0][1]) / det);
        if (!e.rect->LayoutRect().Contains(local)) return false;
    }
    return g->IsRaycastLocationValid(p);
}

// Uses the list from the last UpdateLayout without refreshing it; RaycastTop does the refresh
// first. A miss reports a depth of -1.
GameObject* CanvasSystem::RaycastCurrent(glm::vec2 p, RaycastResult* result) {
    for (size_t i = elements_.size(); i-- > 0;) {
        const UIElement& e = elements_[i];
        if (!Hits(e, p)) continue;
        GameObject* o = &e.graphic->gameObject();
        if (result) {
            result->gameObject = o;
            result->screenPosition = p;
            result->depth = static_cast<int>(i);
        }
        return o;
    }
    if (result) *result = RaycastResult{nullptr, p, -1};
    return nullptr;
}

void CanvasSystem::RaycastAll(glm::vec2 p, std::vector<RaycastResult>& results) {
    UpdateLayout();
    results.clear();
    // Results come topmost first, and depth is the index in draw order, so a higher depth lies
    // nearer the viewer.
    for (size_t i = elements_.size(); i-- > 0;) {
        const UIElement& e = elements_[i];
        if (Hits(e, p)) results.push_back({&e.graphic->gameObject(), p, static_cast<int>(i)});
    }
}

GameObject* CanvasSystem::RaycastTop(glm::vec2 p) {
    UpdateLayout();
    return RaycastCurrent(p);
}

void CanvasSystem::Submit(Batch2D& batch) {
    UpdateLayout();
    for (const UIElement& e : elements_) {
        // Fully transparent graphics are skipped only for drawing; Hits does not look at alpha, so
        // they can still catch the pointer.
        if (e.alpha <= 0 || e.graphic->IsDestroying()) continue;
        // Masks that do not overlap leave an empty clip, where nothing could show.
        if (e.clipped && (e.clip.width <= 0 || e.clip.height <= 0)) continue;
        e.graphic->Draw(batch, e);
    }
}

void CanvasSystem::PreUpdate() {
    // Gives pointer tests in this frame current positions; Submit lays out again to take in
    // changes made since.
    UpdateLayout();
}

void UIRenderSystem::Render() {
    World* world = World::TryCurrent();
    if (!world) return;
    // Only looks the renderer up, as drawing should not create one; without a device nothing is
    // submitted.
    Renderer* renderer = world->FindSystem<Renderer>();
    if (!renderer || !renderer->HasDevice()) return;
    CanvasSystem::Of(*world).Submit(renderer->Overlay());
}

}  // namespace engine
