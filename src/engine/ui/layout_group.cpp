#include "engine/ui/layout_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Column (x) and row (y) fractions of an alignment: 0 left/top, 1 right/bottom.
float AlignX(TextAnchor a) {
    return static_cast<int>(a) % 3 * 0.5f;
}
float AlignY(TextAnchor a) {
    return static_cast<int>(a) / 3 * 0.5f;
}
}  // namespace

void LayoutGroup::Awake() {
    RectTransform::Of(&gameObject());
}

void LayoutGroup::Rebuild() {
    if (RectTransform* rt = RectTransform::Find(gameObject())) {
        rt->ForceUpdate();
        Arrange(*rt);
    }
}

void HorizontalLayoutGroup::Arrange(RectTransform& self) {
    const Rect r = self.LayoutRect();
    const float innerW = r.width - padding.left - padding.right;
    const float innerH = r.height - padding.top - padding.bottom;

    struct Item {
        RectTransform* rt;
        float w, h, sx, sy;
    };
    std::vector<Item> items;
    for (const auto& child : gameObject().Children()) {
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        RectTransform* c = RectTransform::Find(*child);
        if (!c) continue;
        const glm::vec2 size =
            glm::vec2(r.width, r.height) * (c->anchorMax - c->anchorMin) + c->sizeDelta;
        Item it{c, size.x, size.y, 1.0f, 1.0f};
        if (childScaleWidth) it.sx = c->transform().localScale.x;
        if (childScaleHeight) it.sy = c->transform().localScale.y;
        Graphic* g = c->GetGraphic();
        if (childControlWidth && g) {
            const float pw = g->PreferredWidth();
            if (pw >= 0) it.w = pw;
        }
        if (childControlHeight) {
            if (childForceExpandHeight) {
                it.h = it.sy != 0 ? innerH / it.sy : innerH;
            } else if (g) {
                const float ph = g->PreferredHeight(it.w);
                if (ph >= 0) it.h = ph;
            }
        }
        items.push_back(it);
    }
    if (items.empty()) return;
    if (reverseArrangement) std::reverse(items.begin(), items.end());

    const int n = static_cast<int>(items.size());
    float total = spacing * (n - 1);
    for (const Item& it : items) total += it.w * it.sx;
    const float spare = innerW - total;
    float slotExtra = 0.0f;
    float startX = padding.left;
    if (childForceExpandWidth && spare > 0) {
        if (childControlWidth) {
            for (Item& it : items) it.w += (spare / n) / (it.sx != 0 ? it.sx : 1.0f);
        } else {
            slotExtra = spare / n;
        }
    } else {
        startX += spare * AlignX(childAlignment);
    }

    float x = startX;
    for (const Item& it : items) {
        RectTransform& c = *it.rt;
        const float w = it.w * it.sx, h = it.h * it.sy;
        const float slot = w + slotExtra;
        c.anchorMin = c.anchorMax = {0.0f, 1.0f};
        c.sizeDelta = {it.w, it.h};
        const float px = x + (slot - w) * AlignX(childAlignment) + w * c.pivot.x;
        const float top = padding.top + (innerH - h) * AlignY(childAlignment);
        const float py = -(top + h * (1.0f - c.pivot.y));
        c.anchoredPosition = {px, py};
        x += slot + spacing;
    }
}

}  // namespace engine
