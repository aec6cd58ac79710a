#pragma once
// Holds and advances the tweens of one world (see tween.h for the rules).
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenSystem : public System {
  public:
    struct Record {
        uint64_t id = 0;
        Ref<Object> target;
        bool hasTarget = false;
        float duration = 0;
        float delay = 0;
        double elapsed = 0;  // since the first pass, delay included
        int loops = 1;       // -1: endless
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        bool ignoreTimeScale = false;
        bool shown = false;    // has had its first pass
        bool started = false;  // delay over, start values read
        bool dead = false;
        std::function<void()> onStart;
        // progress: eased 0..1 within a pass, plus the passes done for Incremental.
        std::function<void(float progress)> apply;
        std::function<void()> onComplete;
    };

    uint64_t Add(Record record);
    Record* Find(uint64_t id);
    // Ends one tween; with `complete` it is set to its end value and its
    // completion runs.
    void Kill(uint64_t id, bool complete);
    int KillTarget(const Object* target, bool complete);
    void KillAll();
    bool HasTarget(const Object* target) const;
    int ActiveCount() const;
    void Reserve(size_t capacity) { tweens_.reserve(capacity); }
    // Set by Tween::Init: this world's tweens run with the library's settings.
    void MarkInitialized() { initialized_ = true; }
    bool IsInitialized() const { return initialized_; }

    void LateUpdate(float deltaTime) override;
    int Order() const override { return 10; }

  private:
    void Step(Record& record, float deltaTime);
    void Complete(Record& detached);
    float EndProgress(const Record& record) const;

    std::vector<Record> tweens_;
    // Tweens made while the pass runs wait here, so records stay put while
    // their callbacks run.
    std::vector<Record> pending_;
    bool updating_ = false;
    bool initialized_ = false;
};

}  // namespace engine
