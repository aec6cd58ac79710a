#pragma once
// The laundry basket: follows the finger left and right inside its band,
// tilts while it moves, and counts the garments that fall into it.
#include <glm/vec3.hpp>

#include "engine/core/world.h"

namespace engine {
class Animator;
}
class CatchEffect;

class BasketController : public engine::Component {
  public:
    engine::GameObject* dragArea = nullptr;
    engine::GameObject* root = nullptr;
    CatchEffect* catchEffect = nullptr;
    engine::GameObject* towelInBasket = nullptr;
    engine::Animator* stateMachine = nullptr;
    float rotateYMax = 15.0f;
    int clearClothNum = 1;
    glm::vec3 mousePosition{0.0f};
    glm::vec3 moveVec{0.0f};
    bool isDrag = false;
    float angleY = 0.0f;
    float inTowelScaleMin = 1.0f;
    float inTowelScaleMax = 4.0f;

    int GetClothNum() const { return clothNum; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void Settle();
    glm::vec3 PointerPosition() const;
    int clothNum = 0;
};
