#pragma once
// Layout groups place their direct children (active ones with a
// RectTransform). They run in every layout pass while enabled; switching one
// off leaves the children where they are, switching it back on lays them out
// again at the next pass (or at once with Rebuild).
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/render/text_layout.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
  public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Lays the children out now.
    void Rebuild();
    void Awake() override;

    // Engine use: called by the layout pass before the children are laid out.
    virtual void Arrange(RectTransform& self) = 0;
};

// Children side by side from left to right (or right to left).
class HorizontalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.0f;
    bool childControlWidth = false;      // set the children's widths (preferred size)
    bool childControlHeight = false;     // set the children's heights
    bool childForceExpandWidth = true;   // share out spare width
    bool childForceExpandHeight = true;  // children take the full height (when controlled)
    bool childScaleWidth = false;        // use the children's scaled sizes
    bool childScaleHeight = false;
    bool reverseArrangement = false;

    void Arrange(RectTransform& self) override;
};

}  // namespace engine
