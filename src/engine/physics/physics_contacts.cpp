// Contact pairs found after a step and the enter callbacks they raise.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_detail.h"

namespace engine {
namespace physics_detail {

namespace {

// A solid pair starts touching from this gap on (resting contacts hover
// around zero) and stays touching up to the wider one, so that a resting
// pair does not flicker in and out.
constexpr float CONTACT_OFFSET = 0.01f;
constexpr float CONTACT_KEEP = 0.02f;
// Triggers start at real overlap.
constexpr float TRIGGER_OFFSET = 0.0f;
constexpr float TRIGGER_KEEP = 0.005f;

}  // namespace

// Pairs touching after this step, compared with those touching after the
// last one (both sorted): the new ones become events, in the order the
// simulation found them.
void Simulation::CollectContacts() {
    seen_.clear();
    events_.clear();
    int count = dispatcher_.getNumManifolds();
    uint32_t order = 0;
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        Body* a = BodyOf(m->getBody0());
        Body* b = BodyOf(m->getBody1());
        if (!a || !b || a->empty || b->empty) continue;
        bool trigger = a->trigger || b->trigger;
        float enter = trigger ? TRIGGER_OFFSET : CONTACT_OFFSET;
        float keep = trigger ? TRIGGER_KEEP : CONTACT_KEEP;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            float d = p.getDistance();
            if (!(d < keep)) continue;
            Slot* sa = a->SlotFor(p.m_index0);
            Slot* sb = b->SlotFor(p.m_index1);
            if (!sa || !sb) continue;
            seen_.push_back({MakeKey(sa->collider, sb->collider), order++, sa->collider,
                             sb->collider, a, b, &p, trigger, d < enter});
        }
    }
    std::sort(seen_.begin(), seen_.end(), [](const Touch& x, const Touch& y) {
        return x.key < y.key || (x.key == y.key && x.order < y.order);
    });
    next_.clear();
    fresh_.clear();
    size_t known = 0;
    for (size_t g = 0; g < seen_.size();) {
        size_t end = g + 1;
        bool entering = seen_[g].entering;
        while (end < seen_.size() && seen_[end].key == seen_[g].key)
            entering |= seen_[end++].entering;
        const PairKey& key = seen_[g].key;
        while (known < touching_.size() && touching_[known] < key) ++known;
        bool wasTouching = known < touching_.size() && touching_[known] == key;
        if (wasTouching || entering) next_.push_back(key);
        if (!wasTouching && entering) fresh_.push_back({g, end});
        g = end;
    }
    std::sort(fresh_.begin(), fresh_.end(), [&](const auto& x, const auto& y) {
        return seen_[x.first].order < seen_[y.first].order;
    });
    for (auto [begin, end] : fresh_) {
        const Touch& first = seen_[begin];
        ContactEvent ev;
        ev.a = first.a;
        ev.b = first.b;
        ev.trigger = first.trigger;
        ev.relativeVelocity = first.bodyA->preVelocity - first.bodyB->preVelocity;
        if (!ev.trigger)
            for (size_t k = begin; k < end; ++k) {
                const Touch& t = seen_[k];
                bool flipped = t.a != first.a;
                glm::vec3 n = ToGlm(t.point->m_normalWorldOnB);
                if (flipped) n = -n;
                ContactPoint cp;
                cp.point = (ToGlm(t.point->getPositionWorldOnA()) +
                            ToGlm(t.point->getPositionWorldOnB())) *
                           0.5f;
                cp.normal = n;
                cp.separation = t.point->getDistance();
                ev.contacts.push_back(cp);
                ev.impulse += n * t.point->getAppliedImpulse();
            }
        events_.push_back(std::move(ev));
    }
    touching_.swap(next_);
}

bool Simulation::Receptive(Collider* c) {
    if (!c || !c->IsInPhysicsWorld() || !c->IsActiveAndEnabled() || c->IsDestroying()) return false;
    GameObject& o = c->gameObject();
    return !o.IsDestroying() && o.ActiveInHierarchy();
}

// Both sides of every new pair, in detection order. A side whose object
// was destroyed or deactivated by an earlier callback hears nothing more.
void Simulation::Dispatch() {
    if (events_.empty()) return;
    auto events = std::move(events_);
    events_.clear();
    for (ContactEvent& ev : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? ev.a.Get() : ev.b.Get();
            Collider* other = side == 0 ? ev.b.Get() : ev.a.Get();
            if (!Receptive(self) || !Receptive(other)) break;
            Collision collision;
            if (!ev.trigger) {
                collision.gameObject = &other->gameObject();
                collision.collider = other;
                collision.rigidbody = other->body_ ? other->body_->rigidbody : nullptr;
                collision.transform = &other->gameObject().transform;
                float sign = side == 0 ? 1.0f : -1.0f;
                collision.relativeVelocity = ev.relativeVelocity * sign;
                collision.impulse = ev.impulse * sign;
                collision.contacts = ev.contacts;
                for (ContactPoint& cp : collision.contacts) {
                    cp.normal *= sign;
                    cp.thisCollider = self;
                    cp.otherCollider = other;
                }
            }
            Rigidbody* attached = self->body_ ? self->body_->rigidbody : nullptr;
            GameObject* receivers[2] = {&self->gameObject(), nullptr};
            if (attached && &attached->gameObject() != receivers[0])
                receivers[1] = &attached->gameObject();
            for (GameObject* receiver : receivers) {
                if (!receiver) continue;
                Deliver(*receiver, ev.trigger, *other, collision);
            }
        }
    }
}

void Simulation::Deliver(GameObject& receiver, bool trigger, Collider& other,
                         const Collision& collision) {
    deliverBuffer_.clear();
    for (auto& c : receiver.Components()) deliverBuffer_.emplace_back(c.get());
    std::vector<Ref<Component>> list = std::move(deliverBuffer_);
    deliverBuffer_.clear();
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled() || c->IsDestroying()) continue;
        if (!Receptive(&other)) return;
        if (trigger)
            c->OnTriggerEnter(other);
        else
            c->OnCollisionEnter(collision);
    }
}

}  // namespace physics_detail
}  // namespace engine
