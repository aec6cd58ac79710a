/*
 * Builds a tween as a record of closures and hands it to the current world's system; after that,
 * code outside reaches it by id. The factories turn their arguments into an apply closure that
 * takes eased progress. Transform tweens add an onStart closure that re-reads the start value the
 * two closures share. Handle methods look the record up again on each call, so they do nothing
 * once the tween has ended. The id counter and the default ease belong to the process, not to a
 * world.
 */
#include "engine/tween/tween.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/tween/tween_system.h"

namespace engine {

namespace {

constexpr Ease LIBRARY_DEFAULT_EASE = Ease::OutQuad;

// Holds a concrete curve and never Ease::Default, because SetDefaultEase translates that value.
// Resolving a tween's ease therefore takes a single step.
Ease defaultEase = LIBRARY_DEFAULT_EASE;
// Ids are unique for the whole process, so a handle kept from an earlier
// world never names a tween of a later one.
uint64_t nextTweenId = 1;

// Used where a tween or the system has to be made: GetSystem creates the system on demand, whereas
// ExistingSystem only looks.
TweenSystem* CurrentSystem() {
    World* world = World::TryCurrent();
    if (!world) {
        Log::Error("Tween: there is no world to run tweens in");
        return nullptr;
    }
    return &world->GetSystem<TweenSystem>();
}

// Queries and kills go through here, so asking about tweens does not create a system. Callers read
// null as "no tweens".
TweenSystem* ExistingSystem() {
    World* world = World::TryCurrent();
    return world ? world->FindSystem<TweenSystem>() : nullptr;
}

// The pointer leads into a vector that grows and is compacted, so use it at once and do not keep
// it.
TweenSystem::Record* FindRecord(uint64_t id) {
    TweenSystem* system = ExistingSystem();
    return system ? system->Find(id) : nullptr;
}

TweenHandle AddRecord(Ref<Object> target, float duration, Ease ease,
                      std::function<void(float)> apply, std::function<void()> onComplete,
                      std::function<void()> onStart = {}) {
    TweenSystem* system = CurrentSystem();
    if (!system) return {};
    TweenSystem::Record r;
    // Counting starts at 1, which leaves 0 to mean an empty handle.
    r.id = nextTweenId++;
    // Kept apart from the ref, because an empty ref alone cannot tell "no target was given" from
    // "the target was destroyed".
    r.hasTarget = static_cast<bool>(target);
    r.target = target;
    r.duration = duration;
    // Resolved now, so a later SetDefaultEase leaves this tween's curve alone.
    r.ease = ease == Ease::Default ? defaultEase : ease;
    r.apply = std::move(apply);
    r.onComplete = std::move(onComplete);
    r.onStart = std::move(onStart);
    return TweenHandle(system->Add(std::move(r)));
}

}  // namespace

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* r = FindRecord(id)) {
        // Zero passes count as one. A negative count stays and makes the tween endless, unless its
        // duration is zero or less.
        r->loops = loops == 0 ? 1 : loops;
        r->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Step subtracts the delay from the elapsed time on every pass, so changing it on a running
    // tween also shifts its position.
    if (auto* r = FindRecord(id)) r->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* r = FindRecord(id)) r->ease = ease == Ease::Default ? defaultEase : ease;
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (auto* r = FindRecord(id)) r->ignoreTimeScale = ignore;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> onComplete) {
    // There is one completion slot, so this replaces a callback given when the tween was made.
    if (auto* r = FindRecord(id)) r->onComplete = std::move(onComplete);
    return *this;
}

bool TweenHandle::IsActive() const {
    // Also true while the tween is delayed or pending. It is already false inside the tween's own
    // completion, since the record is marked dead first.
    return FindRecord(id) != nullptr;
}

void TweenHandle::Kill(bool complete) const {
    if (TweenSystem* system = ExistingSystem()) system->Kill(id, complete);
}

// ---------------------------------------------------------------- library

void Tween::Init() {
    defaultEase = LIBRARY_DEFAULT_EASE;
    if (TweenSystem* system = CurrentSystem()) {
        // Only an initial capacity; the list grows past 64 when needed.
        system->Reserve(64);
        system->MarkInitialized();
    }
}

bool Tween::IsInitialized() {
    TweenSystem* system = ExistingSystem();
    return system && system->IsInitialized();
}

Ease Tween::DefaultEase() {
    return defaultEase;
}

void Tween::SetDefaultEase(Ease ease) {
    defaultEase = ease == Ease::Default ? LIBRARY_DEFAULT_EASE : ease;
}

TweenHandle Tween::Float(Ref<Object> target, float from, float to, float duration, Ease ease,
                         std::function<void(float)> setter, std::function<void()> onComplete) {
    // Calling an empty std::function throws, so the tween is refused here instead of failing in a
    // later frame.
    if (!setter) {
        Log::Warning("Tween.Float: no setter was given");
        return {};
    }
    return AddRecord(
        target, duration, ease,
        [from, to, setter = std::move(setter)](float p) { setter(from + (to - from) * p); },
        std::move(onComplete));
}

TweenHandle Tween::Vector3(Ref<Object> target, glm::vec3 from, glm::vec3 to, float duration,
                           Ease ease, std::function<void(const glm::vec3&)> setter,
                           std::function<void()> onComplete) {
    if (!setter) {
        Log::Warning("Tween.Vector3: no setter was given");
        return {};
    }
    return AddRecord(
        target, duration, ease,
        [from, to, setter = std::move(setter)](float p) { setter(from + (to - from) * p); },
        std::move(onComplete));
}

TweenHandle Tween::LocalRotate(GameObject* object, glm::vec3 byEulerDegrees, float duration,
                               Ease ease) {
    if (!object) return {};
    Ref<GameObject> weak(object);
    // Shared, because apply and onStart are separate closures that must see the same start. The
    // value read here is replaced when the delay is over.
    auto start = std::make_shared<glm::quat>(object->transform.localRotation);
    return AddRecord(
        Ref<Object>(object), duration, ease,
        [weak, start, byEulerDegrees](float p) {
            // The angles are scaled before they become a quaternion: -720 about z is -180 at a
            // quarter of the way. Blending start and end quaternions would lose the full turns, as
            // both are the same orientation.
            if (GameObject* o = weak.Get())
                o->transform.localRotation = *start * EulerToQuat(byEulerDegrees * p);
        },
        {},
        [weak, start] {
            if (GameObject* o = weak.Get()) *start = o->transform.localRotation;
        });
}

TweenHandle Tween::LocalMove(GameObject* object, glm::vec3 to, float duration, Ease ease) {
    if (!object) return {};
    Ref<GameObject> weak(object);
    auto start = std::make_shared<glm::vec3>(object->transform.localPosition);
    // The destination is absolute, but Incremental repeats the offset: starting at 1 with a
    // destination of 4, the passes end at 4, 7 and 10.
    return AddRecord(
        Ref<Object>(object), duration, ease,
        [weak, start, to](float p) {
            if (GameObject* o = weak.Get()) o->transform.localPosition = *start + (to - *start) * p;
        },
        {},
        [weak, start] {
            if (GameObject* o = weak.Get()) *start = o->transform.localPosition;
        });
}

TweenHandle Tween::LocalScale(GameObject* object, glm::vec3 to, float duration, Ease ease) {
    if (!object) return {};
    Ref<GameObject> weak(object);
    auto start = std::make_shared<glm::vec3>(object->transform.localScale);
    // Overshoot can push a scale past its end: going from 1 to 0, a progress of 1.1 gives -0.1.
    return AddRecord(
        Ref<Object>(object), duration, ease,
        [weak, start, to](float p) {
            if (GameObject* o = weak.Get()) o->transform.localScale = *start + (to - *start) * p;
        },
        {},
        [weak, start] {
            if (GameObject* o = weak.Get()) *start = o->transform.localScale;
        });
}

int Tween::Kill(Ref<Object> target, bool complete) {
    TweenSystem* system = ExistingSystem();
    // A null target stops nothing, so tweens made without a target end through their handle or
    // KillAll.
    return system ? system->KillTarget(target.Get(), complete) : 0;
}

void Tween::KillAll() {
    // Runs no completions; values stay where they are.
    if (TweenSystem* system = ExistingSystem()) system->KillAll();
}

bool Tween::IsTweening(Ref<Object> target) {
    TweenSystem* system = ExistingSystem();
    return system && system->HasTarget(target.Get());
}

int Tween::ActiveCount() {
    TweenSystem* system = ExistingSystem();
    return system ? system->ActiveCount() : 0;
}

}  // namespace engine
