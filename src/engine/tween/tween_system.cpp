/*
 * Steps each live record once per late update and sweeps out the ended ones after the pass. Ending
 * a tween only marks it dead, so records keep their place while callbacks run. Tweens made during
 * the pass wait in a second list and join afterwards, which gives them their first step in the
 * next pass. Lookups cover both lists and skip dead records.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace engine {

namespace {

// Frame times are summed in floats by the world; this keeps a tween that has
// had exactly its duration from waiting one extra frame.
constexpr double TIME_EPSILON = 1e-6;

void RunCallback(std::function<void()>& slot) {
    if (!slot) return;
    // Moved out first: the callback may replace or drop its own slot.
    auto callback = std::move(slot);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. Doing this
    // after the call would wipe out a replacement set by the callback.
    slot = nullptr;
    callback();
}

}  // namespace

uint64_t TweenSystem::Add(Record record) {
    const uint64_t id = record.id;
    // Growing tweens_ during the pass could move the record that Step holds by reference.
    if (updating_)
        pending_.push_back(std::move(record));
    else
        tweens_.push_back(std::move(record));
    return id;
}

TweenSystem::Record* TweenSystem::Find(uint64_t id) {
    if (id == 0) return nullptr;
    for (auto* list : {&tweens_, &pending_})
        for (auto& r : *list)
            if (r.id == id && !r.dead) return &r;
    return nullptr;
}

float TweenSystem::EndProgress(const Record& r) const {
    // An endless tween that is completed by hand ends as if it had one pass.
    const int passes = r.loops > 0 ? r.loops : 1;
    switch (r.loopType) {
        case LoopType::Restart:
            return 1.0f;
        case LoopType::Yoyo:
            // Odd passes run backward, so two passes end at 0, and one or three end at 1.
            return (passes - 1) % 2 == 1 ? 0.0f : 1.0f;
        case LoopType::Incremental:
            return static_cast<float>(passes);
    }
    return 1.0f;
}

void TweenSystem::Complete(Record& r) {
    if (r.hasTarget && !r.target) return;
    // A tween completed during its delay has not read its start value yet, and apply needs it to
    // work out the end.
    if (!r.started) {
        r.started = true;
        RunCallback(r.onStart);
    }
    if (r.apply) r.apply(EndProgress(r));
    RunCallback(r.onComplete);
}

void TweenSystem::Kill(uint64_t id, bool complete) {
    Record* r = Find(id);
    if (!r) return;
    if (!complete) {
        r->dead = true;
        return;
    }
    // Detached first: the completion may make tweens and grow the list.
    Record detached = std::move(*r);
    // The move leaves the plain id in place, so only this mark hides the emptied record from Find
    // while the completion runs.
    r->dead = true;
    detached.dead = true;
    Complete(detached);
}

int TweenSystem::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    // Ids first: a completion may make new tweens on the same target, which
    // this call leaves alone.
    std::vector<uint64_t> ids;
    for (auto* list : {&tweens_, &pending_})
        for (auto& r : *list)
            if (!r.dead && r.hasTarget && r.target.Get() == target) ids.push_back(r.id);
    int count = 0;
    for (uint64_t id : ids) {
        // An earlier completion may have ended this one already; it is then not counted.
        if (!Find(id)) continue;
        ++count;
        Kill(id, complete);
    }
    return count;
}

void TweenSystem::KillAll() {
    for (auto* list : {&tweens_, &pending_})
        for (auto& r : *list) r.dead = true;
}

bool TweenSystem::HasTarget(const Object* target) const {
    if (!target) return false;
    for (auto* list : {&tweens_, &pending_})
        for (auto& r : *list)
            if (!r.dead && r.hasTarget && r.target.Get() == target) return true;
    return false;
}

int TweenSystem::ActiveCount() const {
    int count = 0;
    for (auto* list : {&tweens_, &pending_})
        for (auto& r : *list) count += !r.dead;
    return count;
}

void TweenSystem::Step(Record& r, float deltaTime) {
    if (r.dead) return;
    if (r.hasTarget && !r.target) {
        r.dead = true;
        return;
    }
    double dt = deltaTime;
    if (r.ignoreTimeScale) {
        const World* world = World::TryCurrent();
        // Real time skips the time scale but keeps the frame limit, so a long stall does not carry
        // the tween far ahead.
        dt = world ? std::min(world->time.unscaledDeltaTime, world->time.maximumDeltaTime) : dt;
    }
    // The first step adds no time, because this frame's delta covers time from before the tween
    // was first seen.
    if (!r.shown) {
        r.shown = true;
        dt = 0;
    }
    r.elapsed += dt;
    if (r.elapsed + TIME_EPSILON < r.delay) return;
    if (!r.started) {
        r.started = true;
        RunCallback(r.onStart);
        // The callback may have killed this tween.
        if (r.dead) return;
    }
    // The epsilon can end the delay a hair early, which would make this slightly negative.
    const double local = std::max(0.0, r.elapsed - r.delay);
    // Such a tween ends on its first step after the delay, whatever its loop count, and never
    // reaches the division.
    bool finished = r.duration <= 0.0f;
    double passes = 0;
    double u = 1;
    if (!finished) {
        // With a duration of 0.5 and 1.2 seconds gone, two passes are done and u is 0.4; a tween
        // with two loops is finished instead.
        passes = std::floor((local + TIME_EPSILON) / r.duration);
        if (r.loops > 0 && passes >= r.loops) {
            finished = true;
        } else {
            u = std::clamp((local - passes * r.duration) / r.duration, 0.0, 1.0);
        }
    }
    if (finished) {
        // Marked before the callbacks, so they no longer see this tween as active. The end value
        // comes from EndProgress rather than the curve, so it lands exactly.
        r.dead = true;
        if (r.apply) r.apply(EndProgress(r));
        RunCallback(r.onComplete);
        return;
    }
    float progress = 0;
    const float uf = static_cast<float>(u);
    switch (r.loopType) {
        case LoopType::Restart:
            progress = EvaluateEase(r.ease, uf);
            break;
        case LoopType::Yoyo:
            // Backward passes mirror the input: u of 0.25 reads the curve at 0.75.
            progress = static_cast<int64_t>(passes) % 2 == 1 ? EvaluateEase(r.ease, 1.0f - uf)
                                                             : EvaluateEase(r.ease, uf);
            break;
        case LoopType::Incremental:
            progress = static_cast<float>(passes) + EvaluateEase(r.ease, uf);
            break;
    }
    if (r.apply) r.apply(progress);
}

void TweenSystem::LateUpdate(float deltaTime) {
    updating_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) Step(tweens_[i], deltaTime);
    updating_ = false;
    std::erase_if(tweens_, [](const Record& r) { return r.dead; });
    // A tween both made and killed within the pass is dropped here.
    for (auto& r : pending_)
        if (!r.dead) tweens_.push_back(std::move(r));
    pending_.clear();
}

}  // namespace engine
