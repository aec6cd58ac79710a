/*
 * Runs a layered state machine and writes its poses into transforms. Queries and changes first
 * make sure the per-layer playback data matches the assigned controller, so the controller may be
 * set at any time. Each pass moves the layer clocks, writes the pose from the lowest layer up,
 * then lets each layer take at most one transition. The controller itself is only read; all
 * playback state lives in the component.
 */
#include "engine/anim/animator.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

int Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    // Read as unsigned char so that bytes above 127 are not sign-extended, which would change the
    // hash on platforms where char is signed. The multiplication relies on unsigned wrap-around.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> newController) {
    controller = std::move(newController);
    EnsureBound();
}

bool Animator::EnsureBound() const {
    // Compares pointers, so assigning the same controller again keeps the running states. A
    // different one discards all states, parameters and layer weights and starts from the
    // defaults.
    if (bound_ == controller) return bound_ != nullptr;
    bound_ = controller;
    layers_.clear();
    parameters_.clear();
    if (!bound_) return false;
    const int count = bound_->LayerCount();
    layers_.resize(static_cast<size_t>(count));
    for (int l = 0; l < count; ++l) {
        const AnimatorControllerLayer* layer = bound_->GetLayer(l);
        LayerPlay& play = layers_[static_cast<size_t>(l)];
        // A layer without states gets -1, which every later step checks before using it as an
        // index.
        play.state = layer->states.empty() ? -1 : layer->defaultState;
        play.time = 0;
        play.fresh = true;
        play.weight = l == 0 ? 1.0f : layer->defaultWeight;
    }
    for (const auto& p : bound_->Parameters()) parameters_.push_back(p.defaultBool);
    return true;
}

// Forgetting the bound controller is what forces the rebuild; otherwise EnsureBound would find it
// unchanged and return early.
void Animator::Rebind() {
    bound_.reset();
    EnsureBound();
}

void Animator::OnEnable() {
    // Skipped on the first enable, so a state chosen by Play beforehand survives. Later enables
    // also lose layer weights and parameters set at run time, unless keepStateOnDisable is on.
    if (wasDisabled_ && !keepStateOnDisable) Rebind();
    gameObject().GetWorld().GetSystem<AnimationSystem>().Add(this);
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    // The lookup may find no system, in which case there is nothing to leave.
    if (auto* system = gameObject().GetWorld().FindSystem<AnimationSystem>()) system->Remove(this);
}

// The pointer leads into the controller's own data, so it must not be kept across a change of
// controller. Null covers no controller, a layer out of range and a layer without states.
const AnimatorState* Animator::CurrentState(int layer) const {
    if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return nullptr;
    const LayerPlay& play = layers_[static_cast<size_t>(layer)];
    if (play.state < 0) return nullptr;
    return &bound_->GetLayer(layer)->states[static_cast<size_t>(play.state)];
}

float Animator::StateLength(const AnimatorState& state) const {
    return state.clip ? state.clip->GetLength() : 0.0f;
}

float Animator::NormalizedTime(const LayerPlay& play, const AnimatorState& state) const {
    const float length = StateLength(state);
    // Avoids dividing by zero and also counts an empty state as finished, so a transition with an
    // exit time of up to 1 can leave it at once.
    if (length <= 0.0f) return 1.0f;
    return static_cast<float>(play.time / length);
}

// Expects a bound controller and valid indices. The normalized time is turned into seconds: 0.5 in
// a 2 second clip starts at 1 second. Marking the state fresh makes the next pass show that exact
// moment before the clock moves.
void Animator::StartState(int layer, int state, float normalizedTime) {
    LayerPlay& play = layers_[static_cast<size_t>(layer)];
    const AnimatorState& s = bound_->GetLayer(layer)->states[static_cast<size_t>(state)];
    play.state = state;
    play.time = static_cast<double>(normalizedTime) * StateLength(s);
    play.fresh = true;
}

// Tries the name first and its hash second. If neither matches, it logs a warning and the current
// state goes on playing.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!EnsureBound()) {
        Log::Warning("Animator.Play: '" + gameObject().name + "' has no controller");
        return;
    }
    const int state = bound_->FindState(layer, stateName);
    if (state < 0) {
        // Full paths ("Base Layer.Open") are accepted as well.
        const int byHash = bound_->FindStateByHash(layer, StringToHash(stateName));
        if (byHash < 0) {
            Log::Warning("Animator.Play: the state '" + std::string(stateName) +
                         "' could not be found on layer " + std::to_string(layer));
            return;
        }
        StartState(layer, byHash, normalizedTime);
        return;
    }
    StartState(layer, state, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    if (!EnsureBound()) {
        Log::Warning("Animator.Play: '" + gameObject().name + "' has no controller");
        return;
    }
    const int state = bound_->FindStateByHash(layer, stateNameHash);
    if (state < 0) {
        Log::Warning("Animator.Play: no state with hash " + std::to_string(stateNameHash) +
                     " on layer " + std::to_string(layer));
        return;
    }
    StartState(layer, state, normalizedTime);
}

bool Animator::HasState(int layer, int stateHash) const {
    return EnsureBound() && bound_->FindStateByHash(layer, stateHash) >= 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    // The index from the controller is used directly in parameters_, which works because
    // EnsureBound filled it in the controller's order. Setting a value switches nothing by itself;
    // transitions read it at the end of the next pass.
    const int index = EnsureBound() ? bound_->FindParameter(name) : -1;
    if (index < 0) {
        Log::Warning("Parameter '" + std::string(name) + "' does not exist.");
        return;
    }
    parameters_[static_cast<size_t>(index)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int index = EnsureBound() ? bound_->FindParameter(name) : -1;
    if (index < 0) {
        Log::Warning("Parameter '" + std::string(name) + "' does not exist.");
        return false;
    }
    return parameters_[static_cast<size_t>(index)];
}

int Animator::GetLayerCount() const {
    return EnsureBound() ? bound_->LayerCount() : 0;
}

std::string Animator::GetLayerName(int layer) const {
    const AnimatorControllerLayer* l = EnsureBound() ? bound_->GetLayer(layer) : nullptr;
    return l ? l->name : std::string();
}

float Animator::GetLayerWeight(int layer) const {
    if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.0f;
    return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Layer 0 is refused along with invalid indices, since the base layer is always applied at
    // full weight.
    if (!EnsureBound() || layer <= 0 || layer >= static_cast<int>(layers_.size())) return;
    layers_[static_cast<size_t>(layer)].weight = glm::clamp(weight, 0.0f, 1.0f);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const AnimatorState* state = CurrentState(layer);
    // With no current state the default info is returned: zero hashes, length 0 and normalized
    // time 0, unlike a state without a clip, which reports 1.
    if (!state) return info;
    const LayerPlay& play = layers_[static_cast<size_t>(layer)];
    info.fullPathHash = state->fullPathHash;
    info.shortNameHash = state->shortNameHash;
    info.length = StateLength(*state);
    info.normalizedTime = NormalizedTime(play, *state);
    info.speed = state->speed * speed;
    info.loop = state->clip && state->clip->loop;
    return info;
}

// All conditions must match. An empty list holds, so such a transition depends on its exit time
// alone, while a parameter the controller does not know blocks the transition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const int index = bound_->FindParameter(c.parameter);
        if (index < 0 || parameters_[static_cast<size_t>(index)] != c.value) return false;
    }
    return true;
}

// Transitions are tried in the order they are listed and the first that passes wins, so order is
// priority. An exit time is a minimum, not a moment: once 0.9 is passed, the transition stays open
// and can fire later, when its conditions come true.
void Animator::FollowTransitions(int layer) {
    LayerPlay& play = layers_[static_cast<size_t>(layer)];
    if (play.state < 0) return;
    const AnimatorState& state = bound_->GetLayer(layer)->states[static_cast<size_t>(play.state)];
    const float normalized = NormalizedTime(play, state);
    // At most one transition per pass, so a cycle of true conditions cannot spin.
    for (const auto& t : state.transitions) {
        if (t.hasExitTime && normalized < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        StartState(layer, t.destination, 0.0f);
        return;
    }
}

void Animator::Advance(float deltaTime) {
    if (!EnsureBound()) return;
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
        LayerPlay& play = layers_[static_cast<size_t>(l)];
        if (play.state < 0) continue;
        // A state that has just started skips one advance, so its requested start time is really
        // shown.
        if (play.fresh) {
            play.fresh = false;
        } else {
            const AnimatorState& state =
                bound_->GetLayer(l)->states[static_cast<size_t>(play.state)];
            // Both speeds multiply: a step of 0.1 s at speeds 2 and 0.5 adds 0.1 s. A negative
            // product runs the clock backwards.
            play.time += static_cast<double>(deltaTime) * speed * state.speed;
        }
    }
    // The pose first, so a state's last frame is shown before a transition
    // leaves it; the state a transition enters is shown from the next pass.
    ApplyPose();
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) FollowTransitions(l);
}

GameObject* Animator::ResolvePath(const std::string& path) {
    if (path.empty()) return &gameObject();
    auto it = pathCache_.find(path);
    // Only a live cached object counts as a hit. A missing or destroyed child is searched for
    // again on each use, so one added later is picked up. A child that is renamed or moved while
    // alive stays bound to the old path.
    if (it != pathCache_.end())
        if (GameObject* cached = it->second.Get()) return cached;
    Transform* found = transform().Find(path);
    GameObject* object = found ? &found->gameObject() : nullptr;
    pathCache_[path] = object;
    return object;
}

void Animator::ApplyPose() {
    // Layer order matters, because each higher layer blends over what the lower ones have just
    // written.
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
        const LayerPlay& play = layers_[static_cast<size_t>(l)];
        const float weight = l == 0 ? 1.0f : play.weight;
        if (play.state < 0 || weight <= 0.0f) continue;
        const AnimatorState& state = bound_->GetLayer(l)->states[static_cast<size_t>(play.state)];
        if (!state.clip) continue;
        // The clock is never wrapped in place, which lets normalized time keep growing; only this
        // local copy is folded into the clip.
        const float t = state.clip->WrapTime(static_cast<float>(play.time));
        for (const auto& track : state.clip->Tracks()) {
            GameObject* target = ResolvePath(track.path);
            if (!target) continue;
            Transform& tr = target->transform;
            const glm::vec3 v = track.curve.Evaluate(t);
            switch (track.property) {
                case CurveProperty::LocalPosition:
                    // Full weight replaces the value; less mixes from what the transform holds
                    // now. If the base layer wrote 0 and this one has 4 at weight 0.25, the result
                    // is 1.
                    tr.localPosition = weight >= 1.0f ? v : glm::mix(tr.localPosition, v, weight);
                    break;
                case CurveProperty::LocalScale:
                    tr.localScale = weight >= 1.0f ? v : glm::mix(tr.localScale, v, weight);
                    break;
                case CurveProperty::LocalEulerAngles: {
                    // The curve is interpolated as angles and converted afterwards, so keys at 0
                    // and 360 degrees make a full turn instead of standing still. Blending between
                    // layers works on the rotations, where slerp takes the short way round.
                    const glm::quat q = EulerToQuat(v);
                    tr.localRotation = weight >= 1.0f ? q : glm::slerp(tr.localRotation, q, weight);
                    break;
                }
            }
        }
    }
}

}  // namespace engine
