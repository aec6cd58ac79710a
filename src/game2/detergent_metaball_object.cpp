#include "game2/detergent_metaball_object.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/tags.h"
#include "game2/injection_detergent_object.h"

void DetergentMetaballObject::Init(int slot, const glm::vec3& startPosition,
                                   InjectionDetergentObject* owner) {
    index = slot;
    injectionDetergent = owner;
    isMixed = false;
    const int layer = engine::LayerMask::NameToLayer("Detergent" + std::to_string(slot + 1));
    gameObject().SetLayer(layer);
    if (trail) trail->SetLayer(layer);
    transform().SetPosition(startPosition);
    gameObject().SetActive(true);
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>())
        body->AddForce({0.0f, -2.0f, 0.0f}, engine::ForceMode::Force);
}

void DetergentMetaballObject::OnCollisionEnter(const engine::Collision& collision) {
    if (isMixed || !collision.gameObject) return;
    if (!collision.gameObject->CompareTag(engine::Tag::MIXED_DETERGENT)) return;
    isMixed = true;
    gameObject().SetLayer(engine::LayerMask::MIXED_DETERGENT);
    gameObject().tag = std::string(engine::Tag::MIXED_DETERGENT);
    if (trail) {
        trail->SetActive(false);
        trail->SetLayer(engine::LayerMask::MIXED_DETERGENT);
        trail->tag = std::string(engine::Tag::MIXED_DETERGENT);
    }
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->mass = 1.0f;
    if (InjectionDetergentObject* owner = injectionDetergent.Get()) owner->OnMix(index);
}

void DetergentMetaballObject::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(engine::Tag::GROUND)) return;
    if (isMixed)
        if (InjectionDetergentObject* owner = injectionDetergent.Get()) owner->OnSeparation(index);
    engine::Destroy(&gameObject());
}
