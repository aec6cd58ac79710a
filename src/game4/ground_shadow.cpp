#include "game4/ground_shadow.h"

void GroundShadow::LateUpdate() {
    if (!target) return;
    const glm::vec3 p = target->GetPosition();
    transform().SetPosition({p.x, groundHeight, p.z});
}
