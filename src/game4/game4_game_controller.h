#pragma once
// One course of the hanger game: a row of characters with a curve between
// each pair of neighbours, one hanger, alternative obstacle layouts and a
// camera stop per throw. While aiming, a sideways drag bends the current curve
// (4.5 bend units per unit of finger movement at depth 10, opposite to the
// drag, kept inside the curve's throw area); lifting the finger throws. A
// catch moves the game on to the next curve; the last catch wins the course,
// a hit on any flight loses it.
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/world.h"

namespace engine {
class Camera;
}
class BezierCurveLine;
class Game4CharacterController;
class Game4HangerObject;

class Game4GameController : public engine::Component {
  public:
    enum class GameStatus { None = 0, Main = 1, Throw = 2, Result = 3 };

    static constexpr float BEND_PER_UNIT = 4.5f;
    static constexpr float POINTER_DEPTH = 10.0f;

    engine::GameObject* root = nullptr;
    std::vector<engine::Transform*> cameraPositionList;  // stop i frames throw i
    std::vector<BezierCurveLine*> curveLineList;         // curve i: character i to i + 1
    std::vector<Game4CharacterController*> characterList;
    Game4HangerObject* hangerObject = nullptr;
    std::vector<engine::GameObject*> obstacleList;  // layouts by obstacle type; may hold nulls
    std::vector<float> throwAreaList;               // bend range per curve
    float throwTime = 1.5f;
    float cameraMoveTime = 0.5f;
    GameStatus currentStatus = GameStatus::None;
    int currentIndex = 0;
    glm::vec3 mousePosition{0.0f};
    bool isDrag = false;
    float controlPointX = 0.0f;
    std::function<void(bool)> callbackResult;  // true: won, false: lost
    engine::Camera* mainCamera = nullptr;
    float time = 0.0f;

    void Show();
    void Hide();
    void Setup(int obstacleType);
    void StartGame(std::function<void(bool)> callback);
    // Hides every guide line (the course is over and the result is shown).
    void HideGuides() { ShowOnlyCurve(-1); }

    int CurveCount() const { return static_cast<int>(curveLineList.size()); }
    BezierCurveLine* CurrentCurve() const;
    // The obstacle layout chosen by Setup (null before).
    engine::GameObject* ActiveObstacles() const { return activeObstacles; }

    void Update() override;

  private:
    void StartThrow();
    void NextGame();
    engine::Sequence CameraMove(std::function<void()> callback);
    glm::vec3 GetMousePosition() const;
    glm::vec3 GetMouseWorldPosition(glm::vec3 mousePos) const;
    void OnThrowRelease();
    void OnThrowResult(bool arrived);
    void OnCatchEnd();
    void ShowOnlyCurve(int index);
    void PlayAll(const char* state);

    engine::GameObject* activeObstacles = nullptr;
};
