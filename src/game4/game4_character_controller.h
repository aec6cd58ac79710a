#pragma once
// One character of a course: its body (turned toward the thrower while it
// waits to catch), the hand the hanger sits in, and the timed throw and catch
// moves played on its animation state machine.
#include <functional>
#include <string_view>

#include "engine/core/world.h"

namespace engine {
class Animator;
}

class Game4CharacterController : public engine::Component {
  public:
    engine::GameObject* root = nullptr;        // the body, turned by RotateY
    engine::Transform* hangerRoot = nullptr;   // the hand
    engine::Animator* stateMachine = nullptr;  // may be absent
    // Optional: a node between the body and its pose that eases each turn of
    // the body over `turnTime`, so a catcher swings round instead of snapping.
    engine::GameObject* swivel = nullptr;
    float turnTime = 0.25f;

    engine::Transform* HangerRoot() const { return hangerRoot; }

    void RotateY(float angle);
    void PlayAnimation(std::string_view animName);
    // "05_hanger_throw", "Throw" to its end, then `callback` (the hanger
    // leaves the hand) and "ThrowEnd".
    void PlayThrowAnimation(std::function<void()> callback);
    // "Catch" from a quarter of the way in to its end, "Wait", then `callback`.
    void PlayCatchAnimation(std::function<void()> callback);

    void Update() override;

  private:
    float swivelYaw = 0.0f;  // the part of the last turn still to be shown
    engine::Sequence ThrowSequence(std::function<void()> callback);
    engine::Sequence CatchSequence(std::function<void()> callback);
};
