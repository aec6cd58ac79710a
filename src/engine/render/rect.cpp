/*
 * Boxes a transformed box by moving its centre and summing absolute matrix terms, so negative axes
 * still widen it.
 */
#include "engine/render/rect.h"

#include <cmath>

namespace engine {

Bounds Bounds::Transformed(const glm::mat4& m) const {
    glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::vec3 e{0.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) e[row] += std::fabs(m[col][row]) * extents[col];
    return {c, e};
}

}  // namespace engine
