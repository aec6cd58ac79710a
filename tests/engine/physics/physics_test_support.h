/*
 * Builds small physics scenes and counts what touched what. A test makes objects with Make, gives
 * them shapes and bodies through Box, Sphere and Body, attaches a ContactLog with Add, then
 * advances time with Steps and reads the log. The world is a member of the fixture, so each test
 * starts with a new one, while gravity and the layer collisions are set through static calls and
 * have to be put back by hand.
 */
#pragma once
// Shared set-up for the physics tests: a world stepped by whole fixed steps
// and a component that records every contact callback it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {

// Only the two Enter callbacks are overridden, so a contact that lasts or ends adds no entry.
struct ContactLog : engine::Component {
    struct Entry {
        std::string other;
        std::string otherTag;
        int otherLayer = -1;
        glm::vec3 normal{0.0f};
        bool otherHasBody = false;
    };
    std::vector<Entry> triggers;
    std::vector<Entry> collisions;

    void OnTriggerEnter(engine::Collider& other) override {
        auto& o = other.gameObject();
        // A trigger callback gets a collider and no contact points, so the normal stays zero.
        triggers.push_back({o.name, o.tag, o.GetLayer(), {}, other.AttachedRigidbody() != nullptr});
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        // Keeps the normal of the first contact alone, or zero when the contact list is empty.
        collisions.push_back({c.gameObject->name, c.gameObject->tag, c.gameObject->GetLayer(),
                              c.contacts.empty() ? glm::vec3(0.0f) : c.contacts[0].normal,
                              c.rigidbody != nullptr});
    }
    int TriggersWith(const std::string& name) const { return Count(triggers, name); }
    int CollisionsWith(const std::string& name) const { return Count(collisions, name); }

  private:
    static int Count(const std::vector<Entry>& list, const std::string& name) {
        int n = 0;
        // Each match adds 1, so an object that enters twice counts twice, and objects sharing a
        // name are counted together.
        for (auto& e : list) n += e.other == name;
        return n;
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Physics::ResetLayerCollisions();
        engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    }
    // Restores the static settings so that a test which changed them cannot affect later tests in
    // the same process.
    void TearDown() override {
        engine::Physics::ResetLayerCollisions();
        engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    }

    // One frame that runs exactly one fixed step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(world.time.fixedDeltaTime);
    }

    engine::GameObject* Make(const std::string& name, const glm::vec3& position) {
        auto* o = world.CreateGameObject(name);
        o->transform.localPosition = position;
        return o;
    }
    template <class C>
    C* Add(engine::GameObject* o) {
        return o->AddComponent<C>();
    }
    engine::BoxCollider* Box(engine::GameObject* o, const glm::vec3& size, bool trigger = false) {
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    engine::SphereCollider* Sphere(engine::GameObject* o, float radius, bool trigger = false) {
        auto* c = o->AddComponent<engine::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    engine::Rigidbody* Body(engine::GameObject* o, bool gravity = true) {
        auto* r = o->AddComponent<engine::Rigidbody>();
        r->useGravity = gravity;
        return r;
    }
    engine::PhysicsSystem& Physics() { return world.GetSystem<engine::PhysicsSystem>(); }

    engine::World world;
};

}  // namespace physics_test
