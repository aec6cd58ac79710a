#pragma once
// The small effect sandboxes: dragging objects with the pointer, spawning
// laundry, a test iron that follows the pointer over the board, bubbles and
// a ball, and falling metaballs. They are tools for trying things out and
// share nothing with the mini-games.
#include <glm/vec3.hpp>

#include "engine/core/world.h"

namespace engine {
class Label;
class Rigidbody;
}  // namespace engine

// Follows the pointer once pressed on it, at the depth it was grabbed.
class DragMoveObject : public engine::Component {
  public:
    glm::vec3 screenPoint{0.0f};  // the object's screen position at the press
    glm::vec3 offset{0.0f};       // object minus pointer world position at the press

    void Update() override;

  protected:
    // Where the object goes for the pointer's world position `target`.
    virtual glm::vec3 Place(glm::vec3 target) const { return target; }

  private:
    bool dragging = false;
};

// The same, keeping its own z: it slides in its plane only.
class CageMoveObject : public DragMoveObject {
  protected:
    glm::vec3 Place(glm::vec3 target) const override;
};

// Drops copies of a garment at random places along x.
class Manager : public engine::Component {
  public:
    engine::Prefab cloth;  // the template: its own local position is kept
    engine::Transform* clothParent = nullptr;

    void GenerateCloth();
};

// While held, moves over whatever tagged "Player" lies under the pointer,
// keeping the height it started at.
class TestCubeMove : public engine::Component {
  public:
    float IronPosY = 0.0f;

    void Start() override;
    void Update() override;
};

class BubbleObject : public engine::Component {
  public:
    engine::GameObject* initPosition = nullptr;  // set in the scene, unused
    engine::Rigidbody* rBody = nullptr;          // set in the scene, unused
};

class BubbleParticleTestView : public engine::Component {
  public:
    static constexpr float BALL_END_Z = -5.0f;

    engine::Rigidbody* testRigidbody = nullptr;  // set in the scene, unused
    engine::GameObject* board = nullptr;         // set in the scene, unused
    engine::GameObject* ball = nullptr;
    engine::GameObject* ballPosition = nullptr;
    engine::Transform* bubbleRoot = nullptr;
    engine::Prefab bubbleObject;
    engine::GameObject* bubblePosition = nullptr;
    engine::Label* bubbleCountText = nullptr;
    int bubbleCount = 0;
    bool isBallMove = false;
    float ballSpeed = 0.0f;

    void OnClickBubbleButton();
    void OnClickAddBubbleButton();
    void OnClickMoveBallButton();
    void Update() override;

  private:
    void Spawn(glm::vec3 at);
};

class StainsMetaballTestView : public engine::Component {
  public:
    static constexpr float SPAWN_INTERVAL = 0.1f;

    engine::Prefab metaballObject;
    engine::Transform* metaballRoot = nullptr;
    engine::GameObject* metaballStartPosition = nullptr;
    bool isInstantiateMetaball = false;
    float waitTime = 0.0f;
    // Each blob lands this far (world units, at most) off the start point
    // along x and z, so the stream spreads instead of stacking on one spot.
    float spawnSpread = 0.0f;

    void OnClickButton();
    void Update() override;
};

// Removes its object after `seconds` (spawned test objects clean up after themselves).
class TimedLife : public engine::Component {
  public:
    float seconds = 5.0f;
    void Update() override;

  private:
    float age = 0.0f;
};
