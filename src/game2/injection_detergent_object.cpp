#include "game2/injection_detergent_object.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game2/detergent_metaball_object.h"
#include "game2/water_level_point.h"

namespace {

// Spout and bottle used by each used slot, by number of used slots. A bottle
// always hangs over the spout it pours from (one detergent: the middle one).
struct SlotPlaces {
    int spouts[InjectionDetergentObject::SLOTS];
    int bottles[InjectionDetergentObject::SLOTS];
};
constexpr SlotPlaces PLACES[] = {
    {{1, 0, 0}, {1, 0, 0}},
    {{0, 2, 0}, {0, 2, 0}},
    {{0, 1, 2}, {0, 1, 2}},
};

template <class T>
T* At(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

}  // namespace

void InjectionDetergentObject::Setup(std::function<void(int, int)> callback) {
    callbackMix = std::move(callback);
    Game2DataManager* data = Game2DataManager::Instance();
    detergentNum = data ? data->UseDetergentNum() : 0;

    startPositionList.clear();
    currentBottleList.clear();
    currentBottleModelList.clear();
    if (detergentNum > 0) {
        const SlotPlaces& places = PLACES[detergentNum - 1];
        for (int slot = 0; slot < detergentNum; ++slot) {
            startPositionList.push_back(At(injectionStartPositionList, places.spouts[slot]));
            currentBottleList.push_back(At(bottleList, places.bottles[slot]));
            currentBottleModelList.push_back(At(bottleModelList, places.bottles[slot]));
        }
    }
    for (engine::GameObject* bottle : bottleList)
        if (bottle) bottle->SetActive(false);

    for (int slot = 0; slot < SLOTS; ++slot) {
        const int type = data ? data->TypeOf(slot) : 0;
        const int kind = type > 0 ? type : 0;
        if (slot < static_cast<int>(detergentMat.size()) && detergentMat[slot] && data) {
            engine::Color c = data->GetLiquidColor(kind);
            c.a = 0.7f;
            detergentMat[slot]->SetMainColor(c);
        }
        if (slot < detergentNum && data)
            if (engine::MeshRenderer* model = currentBottleModelList[slot])
                model->sharedMaterials = data->GetDetergentInfo(kind).BottleMaterialList;
    }
}

void InjectionDetergentObject::ProcUpdate(float deltaTime) {
    if (IsInjectionMax()) {
        for (engine::GameObject* bottle : currentBottleList)
            if (bottle) bottle->SetActive(false);
    } else {
        for (int slot = 0; slot < detergentNum; ++slot) {
            engine::GameObject* bottle = currentBottleList[slot];
            if (!isInjectionDetergents[slot]) {
                injectionTimes[slot] = 0.0f;
                if (bottle) bottle->SetActive(false);
                continue;
            }
            if (bottle) bottle->SetActive(true);
            injectionTimes[slot] += deltaTime;
            if (injectionTimes[slot] < injectionWaitTime) continue;
            // At most one burst per slot and frame; the rest of the time carries over.
            injectionTimes[slot] -= injectionWaitTime;
            for (int k = 0; k < instantiateNum; ++k) CreateDrop(slot);
        }
    }
    // The levels are checked at the cap too: the liquid still settles after
    // the last drop, and the wash button must be able to light up then.
    isClearWaterLevel =
        CheckLevel(clearWaterLevelList, clearWaterLevelMeshList, waterLevelClearMat, waterLevelMat);
    isOverWaterLevel =
        CheckLevel(overWaterLevelList, overWaterLevelMeshList, waterLevelOverMat, waterLevelMat);
}

void InjectionDetergentObject::CreateDrop(int slot) {
    engine::Transform* spout = startPositionList[slot];
    engine::GameObject* drop = engine::Instantiate(metaballBase, Root);
    ++liquidNum;
    if (!drop) return;
    if (auto* ball = drop->GetComponent<DetergentMetaballObject>())
        ball->Init(slot, spout ? spout->GetPosition() : glm::vec3(0.0f), this);
}

bool InjectionDetergentObject::CheckLevel(const std::vector<WaterLevelPoint*>& probes,
                                          const std::vector<engine::MeshRenderer*>& markers,
                                          const std::shared_ptr<engine::Material>& reached,
                                          const std::shared_ptr<engine::Material>& notReached) {
    bool all = true;
    for (size_t i = 0; i < probes.size(); ++i) {
        const bool hit = probes[i] && probes[i]->Check();
        if (i < markers.size() && markers[i])
            markers[i]->SetSharedMaterial(hit ? reached : notReached);
        if (!hit) all = false;
    }
    return all;
}

void InjectionDetergentObject::SetInjection(int index, bool enable) {
    if (index >= 0 && index < SLOTS) isInjectionDetergents[index] = enable;
}

void InjectionDetergentObject::SetMixedColor(const engine::Color& color) {
    if (mixedDetergentMat) mixedDetergentMat->SetMainColor(color);
}

void InjectionDetergentObject::OnMix(int index) {
    if (callbackMix) callbackMix(index, +1);
}

void InjectionDetergentObject::OnSeparation(int index) {
    if (callbackMix) callbackMix(index, -1);
}
