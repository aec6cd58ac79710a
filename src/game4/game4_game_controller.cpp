#include "game4/game4_game_controller.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "game4/bezier_curve_line.h"
#include "game4/game4_character_controller.h"
#include "game4/game4_hanger_object.h"

void Game4GameController::Show() {
    if (root) root->SetActive(true);
}

void Game4GameController::Hide() {
    if (root) root->SetActive(false);
}

BezierCurveLine* Game4GameController::CurrentCurve() const {
    if (currentIndex < 0 || currentIndex >= CurveCount()) return nullptr;
    return curveLineList[static_cast<size_t>(currentIndex)];
}

void Game4GameController::ShowOnlyCurve(int index) {
    for (BezierCurveLine* curve : curveLineList)
        if (curve) curve->gameObject().SetActive(false);
    if (index >= 0 && index < CurveCount() && curveLineList[static_cast<size_t>(index)])
        curveLineList[static_cast<size_t>(index)]->gameObject().SetActive(true);
}

void Game4GameController::Setup(int obstacleType) {
    mainCamera = engine::Camera::Main();
    if (mainCamera && !cameraPositionList.empty() && cameraPositionList[0]) {
        mainCamera->transform().SetPosition(cameraPositionList[0]->GetPosition());
        mainCamera->transform().SetRotation(cameraPositionList[0]->GetRotation());
    }
    currentIndex = 0;
    if (hangerObject && !characterList.empty() && characterList[0])
        hangerObject->SetParent(characterList[0]->HangerRoot(), true);
    ShowOnlyCurve(0);
    for (engine::GameObject* layout : obstacleList)
        if (layout) layout->SetActive(false);
    activeObstacles = nullptr;
    if (obstacleType >= 0 && obstacleType < static_cast<int>(obstacleList.size()))
        activeObstacles = obstacleList[static_cast<size_t>(obstacleType)];
    if (activeObstacles)
        activeObstacles->SetActive(true);
    else
        engine::Log::Error("Not Found Obstacle Type:" + std::to_string(obstacleType));
}

void Game4GameController::StartGame(std::function<void(bool)> callback) {
    if (currentStatus != GameStatus::None) return;
    callbackResult = std::move(callback);
    currentIndex = 0;
    isDrag = false;
    controlPointX = 0.0f;
    ShowOnlyCurve(0);
    if (hangerObject) hangerObject->SetCurveLine(CurrentCurve());
    currentStatus = GameStatus::Main;
}

glm::vec3 Game4GameController::GetMousePosition() const {
    const glm::vec2 p = engine::Input::MousePosition();
    return {p.x, p.y, 0.0f};
}

glm::vec3 Game4GameController::GetMouseWorldPosition(glm::vec3 mousePos) const {
    if (!mainCamera) return mousePos;
    return mainCamera->ScreenToWorldPoint({mousePos.x, mousePos.y, POINTER_DEPTH});
}

void Game4GameController::Update() {
    if (currentStatus != GameStatus::Main) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        if (isDrag) return;
        mousePosition = GetMousePosition();
        isDrag = true;
    }
    if (engine::Input::GetMouseButton(0)) {
        // A press that began outside aiming neither bends nor throws.
        if (!isDrag) return;
        const glm::vec3 current = GetMousePosition();
        const float dx = GetMouseWorldPosition(current).x - GetMouseWorldPosition(mousePosition).x;
        const float area = currentIndex < static_cast<int>(throwAreaList.size())
                               ? throwAreaList[static_cast<size_t>(currentIndex)]
                               : 0.0f;
        controlPointX = std::clamp(controlPointX - BEND_PER_UNIT * dx, -0.5f * area, 0.5f * area);
        if (BezierCurveLine* curve = CurrentCurve()) curve->SetControlPoint(controlPointX, 0, 0);
        mousePosition = current;
    }
    if (engine::Input::GetMouseButtonUp(0) && isDrag) {
        isDrag = false;
        StartThrow();
    }
}

void Game4GameController::StartThrow() {
    if (currentStatus != GameStatus::Main) return;
    currentStatus = GameStatus::Throw;
    time = 0.0f;
    if (Game4CharacterController* thrower = characterList.at(static_cast<size_t>(currentIndex)))
        thrower->PlayThrowAnimation([this] { OnThrowRelease(); });
}

void Game4GameController::OnThrowRelease() {
    if (!hangerObject) return;
    hangerObject->SetParent(root ? &root->transform : nullptr, false);
    hangerObject->StartThrow(throwTime, [this](bool arrived) { OnThrowResult(arrived); });
}

void Game4GameController::OnThrowResult(bool arrived) {
    if (!arrived) {
        currentStatus = GameStatus::Result;
        PlayAll("Lose");
        if (callbackResult) callbackResult(false);
        return;
    }
    ++currentIndex;
    if (currentIndex < CurveCount()) StartSequence(CameraMove(nullptr));
    Game4CharacterController* catcher = characterList.at(static_cast<size_t>(currentIndex));
    if (hangerObject) hangerObject->SetParent(catcher->HangerRoot(), true);
    catcher->PlayCatchAnimation([this] { OnCatchEnd(); });
}

void Game4GameController::OnCatchEnd() {
    if (currentIndex < CurveCount()) {
        NextGame();
        return;
    }
    currentStatus = GameStatus::Result;
    PlayAll("Win");
    if (callbackResult) callbackResult(true);
}

void Game4GameController::NextGame() {
    if (currentStatus != GameStatus::Throw) return;
    isDrag = false;
    controlPointX = 0.0f;
    ShowOnlyCurve(-1);
    if (Game4CharacterController* catcher = characterList.at(static_cast<size_t>(currentIndex)))
        catcher->RotateY(0.0f);
    ShowOnlyCurve(currentIndex);
    if (hangerObject) hangerObject->SetCurveLine(CurrentCurve());
    currentStatus = GameStatus::Main;
}

void Game4GameController::PlayAll(const char* state) {
    for (Game4CharacterController* c : characterList)
        if (c) c->PlayAnimation(state);
}

engine::Sequence Game4GameController::CameraMove(std::function<void()> callback) {
    time = 0.0f;
    const int i = currentIndex;
    const bool ok = mainCamera && i >= 1 && i < static_cast<int>(cameraPositionList.size()) &&
                    cameraPositionList[static_cast<size_t>(i - 1)] &&
                    cameraPositionList[static_cast<size_t>(i)];
    while (ok && time < cameraMoveTime) {
        time = std::min(time + engine::Time::DeltaTime(), cameraMoveTime);
        const glm::vec3 from = cameraPositionList[static_cast<size_t>(i - 1)]->GetPosition();
        const glm::vec3 to = cameraPositionList[static_cast<size_t>(i)]->GetPosition();
        mainCamera->transform().SetPosition(from + (to - from) * (time / cameraMoveTime));
        co_await engine::NextFrame();
    }
    if (callback) callback();
}
