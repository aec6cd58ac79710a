#include "engine/anim/animator_controller.h"

#include "engine/anim/animator.h"
#include "engine/log/log.h"

namespace engine {

int AnimatorController::AddLayer(std::string name, float defaultWeight) {
    AnimatorControllerLayer layer;
    layer.name = std::move(name);
    layer.defaultWeight = defaultWeight;
    layers_.push_back(std::move(layer));
    return static_cast<int>(layers_.size()) - 1;
}

AnimatorControllerLayer* AnimatorController::MutableLayer(int layer) {
    if (layer == 0 && layers_.empty()) AddLayer(BASE_LAYER_NAME);
    if (layer < 0 || layer >= LayerCount()) return nullptr;
    return &layers_[static_cast<size_t>(layer)];
}

const AnimatorControllerLayer* AnimatorController::GetLayer(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return nullptr;
    return &layers_[static_cast<size_t>(layer)];
}

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 int layer, float speed) {
    AnimatorControllerLayer* l = MutableLayer(layer);
    if (!l) {
        Log::Error("AnimatorController.AddState: layer " + std::to_string(layer) +
                   " does not exist");
        return -1;
    }
    if (FindState(layer, name) >= 0) {
        Log::Error("AnimatorController.AddState: the state '" + name + "' already exists");
        return -1;
    }
    AnimatorState state;
    state.shortNameHash = Animator::StringToHash(name);
    state.fullPathHash = Animator::StringToHash(l->name + "." + name);
    state.name = std::move(name);
    state.clip = std::move(clip);
    state.speed = speed;
    l->states.push_back(std::move(state));
    return static_cast<int>(l->states.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string_view stateName, int layer) {
    const int index = FindState(layer, stateName);
    if (index < 0) {
        Log::Warning("AnimatorController.SetDefaultState: the state '" + std::string(stateName) +
                     "' does not exist");
        return;
    }
    layers_[static_cast<size_t>(layer)].defaultState = index;
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
    if (FindParameter(name) >= 0) return;
    const int hash = Animator::StringToHash(name);
    parameters_.push_back({std::move(name), hash, defaultValue});
}

bool AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                       std::vector<AnimatorCondition> conditions, int layer) {
    AnimatorTransition t;
    t.conditions = std::move(conditions);
    if (t.conditions.empty()) {
        Log::Warning(
            "AnimatorController.AddTransition: a transition needs a condition or an exit time");
        return false;
    }
    return AddTransitionImpl(from, to, std::move(t), layer);
}

bool AnimatorController::AddExitTransition(std::string_view from, std::string_view to,
                                           float exitTime,
                                           std::vector<AnimatorCondition> conditions, int layer) {
    AnimatorTransition t;
    t.conditions = std::move(conditions);
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return AddTransitionImpl(from, to, std::move(t), layer);
}

bool AnimatorController::AddTransitionImpl(std::string_view from, std::string_view to,
                                           AnimatorTransition t, int layer) {
    const int src = FindState(layer, from);
    const int dst = FindState(layer, to);
    if (src < 0 || dst < 0) {
        Log::Warning("AnimatorController.AddTransition: unknown state '" +
                     std::string(src < 0 ? from : to) + "'");
        return false;
    }
    for (const auto& c : t.conditions) {
        if (FindParameter(c.parameter) < 0) {
            Log::Warning("AnimatorController.AddTransition: unknown parameter '" + c.parameter +
                         "'");
            return false;
        }
    }
    t.destination = dst;
    layers_[static_cast<size_t>(layer)].states[static_cast<size_t>(src)].transitions.push_back(
        std::move(t));
    return true;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    const AnimatorControllerLayer* l = GetLayer(layer);
    if (!l) return -1;
    for (size_t i = 0; i < l->states.size(); ++i)
        if (l->states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindStateByHash(int layer, int hash) const {
    const AnimatorControllerLayer* l = GetLayer(layer);
    if (!l) return -1;
    for (size_t i = 0; i < l->states.size(); ++i)
        if (l->states[i].shortNameHash == hash || l->states[i].fullPathHash == hash)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
