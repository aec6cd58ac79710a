#include "engine/ui/rect_mask.h"

#include "engine/ui/rect_transform.h"

namespace engine {

void RectMask::Awake() {
    RectTransform::Of(&gameObject());
}

}  // namespace engine
