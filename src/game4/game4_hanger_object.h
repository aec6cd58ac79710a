#pragma once
// The hanger: carried in a character's hand, then flown along the current
// curve, level at the height it was released at, spinning as it goes. It
// reports arrival at the curve's end, or a hit when it touches an object
// tagged "Obstacle" on the way (then it is knocked away and the obstacle,
// if it is a barrel, rocks).
#include <functional>
#include <glm/vec3.hpp>

#include "engine/core/world.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
}  // namespace engine
class BezierCurveLine;

class Game4HangerObject : public engine::Component {
  public:
    engine::GameObject* model = nullptr;  // the visible hanger, spun in flight
    BezierCurveLine* curveLine = nullptr;
    // Carried kinematically; a hit sets it free and knocks it away.
    engine::Rigidbody* rbody = nullptr;
    float rotateSpeed = 360.0f;  // degrees per second
    bool isThrowing = false;
    bool isRotate = false;
    float time = 0.0f;
    float throwTime = 1.5f;
    glm::vec3 rotateVec{0.0f};
    std::function<void(bool)> callbackThrow;  // true: arrived, false: hit
    // A burst played where the hanger strikes an obstacle (optional).
    engine::ParticleSystem* hitEffect = nullptr;

    void SetCurveLine(BezierCurveLine* curve) { curveLine = curve; }
    // Parents the hanger to `root` keeping its world position, with no local
    // turn; into a character's hand (`isCharacter`) it also snaps to the hand.
    void SetParent(engine::Transform* root, bool isCharacter);
    // Ignored while a flight is in progress.
    void StartThrow(float flightTime, std::function<void(bool)> callback);

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
