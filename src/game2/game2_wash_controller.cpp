#include "game2/game2_wash_controller.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "game2/game2_views.h"
#include "minigame/evaluation_effect_controller.h"
#include "sound/sound_manager.h"

namespace {
constexpr float TIP_ANGLE = -150.0f;
constexpr float DISPENSER_SPEED = 5.0f;

engine::GameObject* At(const std::vector<engine::GameObject*>& list, size_t i) {
    return i < list.size() ? list[i] : nullptr;
}
void SetActive(engine::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

void Game2WashController::StartWash(EvaluationType type, std::function<void()> callback) {
    StartSequence(Wash(type, std::move(callback)));
}

engine::Sequence Game2WashController::Wash(EvaluationType type, std::function<void()> callback) {
    if (gaemView) gaemView->StartWash();
    co_await engine::WaitSeconds(0.5f);

    for (engine::GameObject* o : hideObjectList) SetActive(o, false);
    SetActive(mixedDetergent, false);
    co_await engine::NextFrame();

    SetActive(At(cameraPositionList, 0), false);
    co_await engine::WaitSeconds(0.25f);

    if (mixedDetergent)
        if (engine::GameObject* place = At(mixedDetergentPositionList, 1)) {
            mixedDetergent->transform.SetPosition(place->transform.GetPosition());
            mixedDetergent->transform.localScale = place->transform.localScale;
        }
    SetActive(mixedDetergent, true);
    co_await engine::NextFrame();

    SetActive(dispenser, true);
    glm::vec3 p = dispenser ? dispenser->transform.localPosition : glm::vec3(0.0f);
    if (engine::GameObject* stop = At(dispenserPositionList, 1)) {
        const float z = stop->transform.localPosition.z;
        while (p.z > z) {
            p.z = std::max(p.z - DISPENSER_SPEED * engine::Time::DeltaTime(), z);
            if (dispenser) dispenser->transform.localPosition = p;
            co_await engine::NextFrame();
        }
    }

    // Tip the mix over at 300 degrees a second while the bottom rises.
    float angle = 0.0f;
    do {
        angle = std::max(angle + 2.0f * TIP_ANGLE * engine::Time::DeltaTime(), TIP_ANGLE);
        for (engine::GameObject* o : mixedDetergentObjectList) {
            if (!o) continue;
            glm::vec3 e = o->transform.GetLocalEulerAngles();
            o->transform.SetLocalEulerAngles({e.x, e.y, angle});
        }
        if (bottom && bottom->transform.localPosition.y < -6.0f)
            bottom->transform.localPosition.y += 4.0f * engine::Time::DeltaTime();
        co_await engine::NextFrame();
    } while (angle > TIP_ANGLE);

    SoundManager* sound = SoundManager::Instance();
    if (sound) sound->Play<template_::SEContainer>("02_pour");
    co_await engine::WaitSeconds(2.0f);
    if ((sound = SoundManager::Instance())) sound->Stop<template_::SEContainer>("02_pour");

    if (engine::GameObject* rest = At(dispenserPositionList, 0)) {
        const float z = rest->transform.localPosition.z;
        while (p.z < z) {
            p.z = std::min(p.z + DISPENSER_SPEED * engine::Time::DeltaTime(), z);
            if (dispenser) dispenser->transform.localPosition = p;
            co_await engine::NextFrame();
        }
    }

    SetActive(dispenser, false);
    SetActive(mixedDetergent, false);
    SetActive(At(cameraPositionList, 1), false);
    co_await engine::WaitSeconds(0.5f);

    if (type == EvaluationType::RankA || type == EvaluationType::RankB) {
        if (laundryStateMachine)
            laundryStateMachine->Play(type == EvaluationType::RankA ? "RankA" : "RankB");
        co_await engine::WaitSeconds(0.5f);
    }
    if (type == EvaluationType::RankC) {
        SetActive(bubbleObject, true);
        co_await engine::WaitSeconds(1.5f);
    }

    if (evaluationEffect)
        evaluationEffect->StartSequence(
            evaluationEffect->PlayEffectSequence(type, std::move(callback)));
    else if (callback)
        callback();
}
