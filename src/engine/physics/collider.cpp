#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Rigidbody* Collider::AttachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->GetParent())
        for (auto& c : o->Components())
            if (auto* r = dynamic_cast<Rigidbody*>(c.get()); r && r->IsActiveAndEnabled()) return r;
    return nullptr;
}

void Collider::OnEnable() {
    if (registered_) return;
    registered_ = true;
    gameObject().GetWorld().GetSystem<PhysicsSystem>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    if (auto* physics = gameObject().GetWorld().FindSystem<PhysicsSystem>())
        physics->RemoveCollider(*this);
    body_ = nullptr;
}

}  // namespace engine
