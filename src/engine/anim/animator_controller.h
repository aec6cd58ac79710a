#pragma once
// The shared description of an animation state machine: boolean parameters,
// layers, the states of each layer (each optionally playing a clip) and the
// transitions between them. Built once (in a prefab or scene builder) and
// shared by every Animator that uses it; animators keep their own play state.
//
//   auto controller = std::make_shared<AnimatorController>();
//   controller->AddBool("isIronMove");
//   controller->AddState("Idle", idleClip);          // first state: the default
//   controller->AddState("Move", moveClip);
//   controller->AddTransition("Idle", "Move", {{"isIronMove", true}});
//   controller->AddTransition("Move", "Idle", {{"isIronMove", false}});
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

struct AnimatorCondition {
    AnimatorCondition(std::string parameter, bool value = true)
        : parameter(std::move(parameter)), value(value) {}
    std::string parameter;
    bool value = true;  // the transition needs the parameter to have this value
};

struct AnimatorTransition {
    int destination = -1;  // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source state
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state animates nothing
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
    int shortNameHash = 0;
    int fullPathHash = 0;  // hash of "<layer name>.<state name>"
};

struct AnimatorControllerLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    float defaultWeight = 1.0f;  // layer 0 always plays at full weight
};

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    bool defaultBool = false;
};

class AnimatorController {
  public:
    static constexpr const char* BASE_LAYER_NAME = "Base Layer";

    // Returns the new layer's index.
    int AddLayer(std::string name, float defaultWeight = 1.0f);
    // Adds a state to `layer` (the base layer is created on demand). The first
    // state of a layer is its default state. Returns the state index.
    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr,
                 int layer = 0, float speed = 1.0f);
    void SetDefaultState(std::string_view stateName, int layer = 0);
    void AddBool(std::string name, bool defaultValue = false);
    // A transition with conditions fires as soon as all hold (and, with an exit
    // time, not before the source state has reached it); one with only an exit
    // time fires when the source reaches it. Both states must exist already.
    bool AddTransition(std::string_view from, std::string_view to,
                       std::vector<AnimatorCondition> conditions, int layer = 0);
    bool AddExitTransition(std::string_view from, std::string_view to, float exitTime = 1.0f,
                           std::vector<AnimatorCondition> conditions = {}, int layer = 0);

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    const AnimatorControllerLayer* GetLayer(int layer) const;
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    // -1 when missing.
    int FindState(int layer, std::string_view name) const;
    int FindStateByHash(int layer, int hash) const;  // short-name or full-path hash
    int FindParameter(std::string_view name) const;

  private:
    bool AddTransitionImpl(std::string_view from, std::string_view to, AnimatorTransition t,
                           int layer);
    AnimatorControllerLayer* MutableLayer(int layer);

    std::vector<AnimatorControllerLayer> layers_;
    std::vector<AnimatorParameter> parameters_;
};

}  // namespace engine
