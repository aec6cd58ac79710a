// Registering colliders and rigid bodies; building and tearing down the bodies of an object.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_detail.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace physics_detail {

void Simulation::AddCollider(Collider& c) {
    Entry& e = EntryFor(c.gameObject());
    if (std::find(e.colliders.begin(), e.colliders.end(), &c) == e.colliders.end())
        e.colliders.push_back(&c);
    MarkDirty(e);
}

void Simulation::RemoveCollider(Collider& c) {
    Entry* e = FindEntry(&c.gameObject());
    if (!e) return;
    e->colliders.erase(std::remove(e->colliders.begin(), e->colliders.end(), &c),
                       e->colliders.end());
    MarkDirty(*e);
    c.body_ = nullptr;
    // Leaving the world ends its contacts: coming back is a new entry.
    uint64_t id = InstanceIdOf(&c);
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [&](const PairKey& k) { return k.a == id || k.b == id; }),
                    touching_.end());
    DropIfEmpty(*e);
}

void Simulation::AddRigidbody(Rigidbody& r) {
    Entry& e = EntryFor(r.gameObject());
    e.rigidbody = &r;
    MarkDirty(e);
    MarkDescendantsDirty(r.gameObject());
}

void Simulation::RemoveRigidbody(Rigidbody& r) {
    Entry* e = FindEntry(&r.gameObject());
    if (!e || e->rigidbody != &r) return;
    MarkDirty(*e);
    e->rigidbody = nullptr;
    r.body_ = nullptr;
    MarkDescendantsDirty(r.gameObject());
    DropIfEmpty(*e);
}

Entry& Simulation::EntryFor(GameObject& object) {
    if (Entry* e = FindEntry(&object)) return *e;
    auto owned = std::make_unique<Entry>();
    owned->object = &object;
    Entry* raw = owned.get();
    entries_.push_back(std::move(owned));
    entryOf_[&object] = raw;
    return *raw;
}

void Simulation::MarkDirty(Entry& e) {
    TearDown(e, true);
    if (!e.dirty) {
        e.dirty = true;
        dirty_.push_back(e.object);
    }
}

void Simulation::MarkDescendantsDirty(GameObject& object) {
    for (auto& child : object.Children()) {
        if (Entry* e = FindEntry(child.get())) MarkDirty(*e);
        MarkDescendantsDirty(*child);
    }
}

void Simulation::DropIfEmpty(Entry& e) {
    if (e.rigidbody || !e.colliders.empty()) return;
    GameObject* object = e.object;
    entryOf_.erase(object);
    entries_.erase(
        std::find_if(entries_.begin(), entries_.end(), [&](auto& p) { return p.get() == &e; }));
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), object), dirty_.end());
}

// Builds what was registered since the last step and drops the bodies of
// objects that are being destroyed (they go at the end of the frame, but
// a second step in the same frame must not see them).
void Simulation::Flush(bool dropDestroying) {
    if (dropDestroying)
        for (auto& e : entries_)
            if (!e->bodies.empty() && e->object->IsDestroying()) TearDown(*e, true);
    if (dirty_.empty()) return;
    auto pending = std::move(dirty_);
    dirty_.clear();
    for (GameObject* object : pending) {
        Entry* e = FindEntry(object);
        if (!e || !e->dirty) continue;
        e->dirty = false;
        if (object->IsDestroying() || !object->ActiveInHierarchy()) continue;
        Build(*e);
    }
}

Rigidbody* Simulation::AncestorBody(GameObject& object) {
    for (GameObject* p = object.GetParent(); p; p = p->GetParent()) {
        Entry* e = FindEntry(p);
        if (e && e->rigidbody) return e->rigidbody;
    }
    return nullptr;
}

void Simulation::Build(Entry& e) {
    GameObject& object = *e.object;
    glm::mat4 placed = object.transform.GetLocalToWorldMatrix();
    glm::vec3 scale = object.transform.GetLossyScale();
    if (e.rigidbody) {
        std::vector<Collider*> solids;
        std::vector<Collider*> followers;
        bool concave = false;
        for (Collider* c : e.colliders) {
            if (c->isTrigger || IsConcaveMesh(*c)) {
                if (!c->isTrigger) concave = true;
                followers.push_back(c);
            } else {
                solids.push_back(c);
            }
        }
        if (concave && !e.rigidbody->isKinematic)
            Log::Warning("A non-convex MeshCollider on '" + object.name +
                         "' cannot be simulated; the body follows the object's transform instead");
        MakeRigid(e, solids, placed, scale, concave);
        for (Collider* c : followers)
            MakeSingle(e, *c, BodyKind::Follower, e.rigidbody, placed, scale);
    } else {
        Rigidbody* parentBody = AncestorBody(object);
        for (Collider* c : e.colliders) {
            if (parentBody && !c->isTrigger && !c->warnedChild_) {
                c->warnedChild_ = true;
                Log::Warning("The collider on '" + object.name +
                             "' sits below a rigid body; it moves with the object but does not "
                             "take part in that body's collisions");
            }
            BodyKind kind = c->isTrigger || parentBody ? BodyKind::Follower : BodyKind::Static;
            MakeSingle(e, *c, kind, parentBody, placed, scale);
        }
    }
}

// Tears down the bodies of an object; a rigid body's motion is kept on
// its component for the rebuild.
void Simulation::TearDown(Entry& e, bool keepMotion) {
    for (Body* body : e.bodies) {
        if (body->kind == BodyKind::Rigid && body->rigidbody) {
            if (keepMotion && body->rb) {
                body->rigidbody->velocity_ = ToGlm(body->rb->getLinearVelocity());
                body->rigidbody->angularVelocity_ = ToGlm(body->rb->getAngularVelocity());
            }
            body->rigidbody->body_ = nullptr;
        }
        for (Slot& s : body->slots) {
            if (s.collider->body_ == body) s.collider->body_ = nullptr;
            if (s.mesh) ReleaseMesh(s.mesh);
            s.mesh = nullptr;
        }
        RemoveFromWorld(*body);
        auto it =
            std::find_if(bodies_.begin(), bodies_.end(), [&](auto& p) { return p.get() == body; });
        if (it != bodies_.end()) bodies_.erase(it);
        placedDirty_ = true;
    }
    e.bodies.clear();
}

}  // namespace physics_detail
}  // namespace engine
