#include "debug/effect_sandboxes.h"

#include <fmt/format.h>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/label.h"

namespace {

glm::vec3 PointerAt(const engine::Camera& camera, float depth) {
    const glm::vec2 p = engine::Input::MousePosition();
    return camera.ScreenToWorldPoint({p.x, p.y, depth});
}

// The object under the pointer, if any.
engine::GameObject* UnderPointer(float maxDistance = engine::Physics::INFINITE_DISTANCE) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return nullptr;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::MousePosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, maxDistance)) return nullptr;
    return hit.gameObject;
}

}  // namespace

void DragMoveObject::Update() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    if (engine::Input::GetMouseButtonDown(0) && UnderPointer() == &gameObject()) {
        dragging = true;
        screenPoint = camera->WorldToScreenPoint(transform().GetPosition());
        offset = transform().GetPosition() - PointerAt(*camera, screenPoint.z);
    }
    if (!engine::Input::GetMouseButton(0)) {
        dragging = false;
        return;
    }
    if (!dragging) return;
    const glm::vec2 p = engine::Input::MousePosition();
    engine::Log::Info(fmt::format("{} - {}", p.x, p.y));
    transform().SetPosition(Place(PointerAt(*camera, screenPoint.z) + offset));
}

glm::vec3 CageMoveObject::Place(glm::vec3 target) const {
    return {target.x, target.y, transform().GetPosition().z};
}

void Manager::GenerateCloth() {
    if (!cloth) return;
    engine::GameObject* copy = engine::Instantiate(cloth, clothParent);
    glm::vec3 at = copy->transform.localPosition;
    at.x = engine::Random::Range(-5.0f, 5.0f);
    copy->transform.localPosition = at;
    copy->SetActive(true);
}

void TestCubeMove::Start() {
    IronPosY = transform().GetPosition().y;
}

void TestCubeMove::Update() {
    if (!engine::Input::GetMouseButton(0)) return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::MousePosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, 100.0f)) return;
    if (!hit.gameObject || !hit.gameObject->CompareTag("Player")) return;
    transform().SetPosition({hit.point.x, IronPosY, hit.point.z});
}

void BubbleParticleTestView::Spawn(glm::vec3 at) {
    if (!bubbleObject) return;
    engine::GameObject* bubble = engine::Instantiate(bubbleObject, bubbleRoot);
    bubble->transform.SetPosition(at);
    bubble->SetActive(true);
    ++bubbleCount;
    if (bubbleCountText) bubbleCountText->text = std::to_string(bubbleCount);
}

void BubbleParticleTestView::OnClickBubbleButton() {
    if (bubblePosition) Spawn(bubblePosition->transform.GetPosition());
}

void BubbleParticleTestView::OnClickAddBubbleButton() {
    if (!bubblePosition) return;
    glm::vec3 at = bubblePosition->transform.GetPosition();
    at.x += engine::Random::Range(-0.1f, 0.1f);
    at.z += engine::Random::Range(-0.1f, 0.1f);
    Spawn(at);
}

void BubbleParticleTestView::OnClickMoveBallButton() {
    ballSpeed += 2.0f;
    isBallMove = true;
}

void BubbleParticleTestView::Update() {
    if (!isBallMove || !ball) return;
    glm::vec3 at = ball->transform.GetPosition();
    at.z -= ballSpeed * engine::Time::DeltaTime();
    ball->transform.SetPosition(at);
    if (at.z <= BALL_END_Z) {
        isBallMove = false;
        ballSpeed = 0.0f;
        if (ballPosition) ball->transform.SetPosition(ballPosition->transform.GetPosition());
    }
}

void StainsMetaballTestView::OnClickButton() {
    isInstantiateMetaball = !isInstantiateMetaball;
    waitTime = 0.0f;
}

void StainsMetaballTestView::Update() {
    if (!isInstantiateMetaball || !metaballObject) return;
    waitTime += engine::Time::DeltaTime();
    while (waitTime >= SPAWN_INTERVAL) {
        waitTime -= SPAWN_INTERVAL;
        engine::GameObject* ball = engine::Instantiate(metaballObject, metaballRoot);
        if (metaballStartPosition) {
            glm::vec3 at = metaballStartPosition->transform.GetPosition();
            if (spawnSpread > 0.0f) {
                at.x += engine::Random::Range(-spawnSpread, spawnSpread);
                at.z += engine::Random::Range(-spawnSpread, spawnSpread);
            }
            ball->transform.SetPosition(at);
        }
        ball->SetActive(true);
    }
}

void TimedLife::Update() {
    age += engine::Time::DeltaTime();
    if (age >= seconds) engine::Destroy(&gameObject());
}
