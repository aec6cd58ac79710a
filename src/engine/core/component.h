#pragma once
// Base of all behaviour attached to scene objects.
//
// Lifecycle, in the order the world calls it:
//   Awake      once, when the object is first active in the hierarchy (after a
//              scene builder or prefab has finished setting fields)
//   OnEnable   each time the component becomes enabled on an active object
//   Start      once, before the component's first Update
//   FixedUpdate/Update/LateUpdate   per physics step / per frame / late per frame
//   OnCollisionEnter/OnTriggerEnter physics contacts, after the physics step
//   OnDisable  when it stops being enabled (object deactivated, disabled, destroyed)
//   OnDestroy  once, at the end of the frame in which Destroy was called
// Timed sequences started on a component stop when its object is deactivated
// or the component is destroyed.
#include <string>

#include "engine/core/handle.h"
#include "engine/sequence/sequence.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct Collision;
class Collider;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return live_; }
    bool IsDestroying() const { return destroying_; }

    // Timed sequences owned by this component.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}

  private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run without a matching OnDisable
    bool destroying_ = false;
    bool startQueued_ = false;
    int sequenceCount_ = 0;  // running sequences owned by this component
};

}  // namespace engine
