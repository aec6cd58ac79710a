#pragma once
// One poured drop of detergent: a small rigid ball drawn as part of the
// metaball liquid. Fresh drops sit on the layer of their slot ("Detergent1"
// .. "Detergent3"); a drop that touches mixed liquid joins it (layer and tag
// "MixedDetergent") and is counted for its slot, so mixing spreads by
// contact. A drop that falls onto the ground trigger is removed, and taken
// off the count if it was mixed.
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class InjectionDetergentObject;

class DetergentMetaballObject : public engine::Component {
  public:
    // A trail drawn behind the drop; may be absent. It follows the drop's layer and tag.
    engine::GameObject* trail = nullptr;

    bool IsMixed() const { return isMixed; }
    int Index() const { return index; }

    // Readies a fresh copy of the template for slot `index` (0..2) at the spout.
    void Init(int index, const glm::vec3& startPosition, InjectionDetergentObject* owner);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool isMixed = false;
    int index = 0;
    engine::Ref<InjectionDetergentObject> injectionDetergent;
};
