#include "game1/spawn_manager.h"

#include "engine/random/random.h"
#include "game1/cloth_fall.h"
#include "game1/spawn_point.h"

void SpawnManager::Start() {
    fallObject.Reset();
}

void SpawnManager::Update() {
    if (fallObject) return;
    if (clothObjectList.empty() || spawnPointList.empty()) return;

    const engine::Prefab& cloth =
        clothObjectList[engine::Random::Range(0, static_cast<int>(clothObjectList.size()))];
    engine::GameObject* copy = engine::Instantiate(cloth, container);
    copy->SetActive(false);
    fallObject = copy;

    SpawnPoint* point =
        spawnPointList[engine::Random::Range(0, static_cast<int>(spawnPointList.size()))];
    glm::vec3 p0 = point->transform().GetPosition();
    float landingX = point->GetRandomPoint();

    // Garments launched from the right of the view turn to face the other way.
    engine::GameObject* camera = engine::World::Current().FindWithTag("MainCamera");
    if (camera && camera->transform.GetPosition().x < p0.x) {
        glm::vec3 a = copy->transform.GetLocalEulerAngles();
        copy->transform.SetLocalEulerAngles({-a.x, a.y + 180.0f, a.z});
    }

    float d = landingX - p0.x;
    glm::vec3 p1{p0.x + d / 3.0f, 12.0f, 0.0f};
    glm::vec3 p2{p0.x + 2.0f * d / 3.0f, 12.0f, 0.0f};
    glm::vec3 p3{landingX, 0.0f, 0.0f};
    copy->GetComponent<ClothFall>()->SetControlPointList(p0, p1, p2, p3);
    copy->SetActive(true);
}
