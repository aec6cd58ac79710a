#pragma once
// The animation state machine component. It plays the states of a shared
// AnimatorController, one current state per layer, and writes the clips' poses
// into the transforms of its object and the children the clips name. The
// AnimationSystem advances every enabled animator once per frame, after the
// components' LateUpdate, with scaled frame time (or real time for UI that
// must animate while the game is paused).
//
// Timing rules the game's waits rely on:
//  - Play switches the current state at once; the state is shown at the
//    requested normalized time in the next animation pass and advances from
//    the pass after that. A transition switches at the end of a pass (after
//    the source's pose is written); the new state is shown from the next pass.
//  - normalizedTime counts whole passes: it keeps growing past 1 for looping
//    states, and for one-shot states (which then hold their last pose).
//  - A state without a clip (or with a zero-length clip) reports length 0 and
//    normalizedTime 1: it has nothing left to play.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class GameObject;

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view name) const;
};

class Animator : public Component {
  public:
    // Stable 32-bit hash of a state or parameter name (FNV-1a), the same for
    // short names ("Open") and full paths ("Base Layer.Open").
    static int StringToHash(std::string_view name);

    // Fields set by the prefab that builds the object.
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;
    bool useUnscaledTime = false;
    // Off: re-enabling the object starts every layer again at its default
    // state with default parameters.
    bool keepStateOnDisable = false;

    void SetController(std::shared_ptr<const AnimatorController> newController);

    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    void Play(int stateNameHash, int layer = 0, float normalizedTime = 0.0f);
    bool HasState(int layer, int stateHash) const;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    int GetLayerCount() const;
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // Back to the default states at time 0 with default parameters.
    void Rebind();
    // One animation pass: advance by `deltaTime` seconds, follow transitions,
    // write the pose. Called by the AnimationSystem.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct LayerPlay {
        int state = -1;
        double time = 0;    // seconds since the state started (scaled by speeds)
        bool fresh = true;  // just started: shown before it advances
        float weight = 1.0f;
    };

    bool EnsureBound() const;
    const AnimatorState* CurrentState(int layer) const;
    float StateLength(const AnimatorState& state) const;
    float NormalizedTime(const LayerPlay& play, const AnimatorState& state) const;
    void StartState(int layer, int state, float normalizedTime);
    void FollowTransitions(int layer);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ApplyPose();
    GameObject* ResolvePath(const std::string& path);

    // Mutable so read-only queries can bind a controller set after Awake.
    mutable std::shared_ptr<const AnimatorController> bound_;
    mutable std::vector<LayerPlay> layers_;
    mutable std::vector<bool> parameters_;
    std::unordered_map<std::string, Ref<GameObject>> pathCache_;
    bool wasDisabled_ = false;
};

}  // namespace engine
