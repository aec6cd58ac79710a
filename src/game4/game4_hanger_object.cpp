#include "game4/game4_hanger_object.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/tags.h"
#include "engine/render/particle_system.h"
#include "engine/time/time.h"
#include "game4/bezier_curve_line.h"
#include "game4/game4_obstacle_barrel.h"
#include "sound/sound_manager.h"

void Game4HangerObject::SetParent(engine::Transform* root, bool isCharacter) {
    transform().SetParent(root, true);
    transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (isCharacter) transform().localPosition = glm::vec3(0.0f);
}

void Game4HangerObject::StartThrow(float flightTime, std::function<void(bool)> callback) {
    if (isThrowing) return;
    callbackThrow = std::move(callback);
    throwTime = flightTime;
    time = 0.0f;
    isThrowing = true;
    isRotate = true;
}

void Game4HangerObject::Update() {
    const float dt = engine::Time::DeltaTime();
    if (isThrowing) {
        time = std::min(time + dt, throwTime);
        const float rate = throwTime > 0.0f ? time / throwTime : 1.0f;
        if (curveLine) {
            const glm::vec3 p = curveLine->GetPosition(rate);
            // Level flight: only the curve's horizontal course is followed.
            transform().SetPosition({p.x, transform().GetPosition().y, p.z});
        }
        if (time >= throwTime) {
            if (callbackThrow) callbackThrow(true);
            isThrowing = false;
            isRotate = false;
        }
    }
    if (isRotate && model) {
        rotateVec.y = rotateSpeed * dt;
        model->transform.Rotate(rotateVec);
    }
}

void Game4HangerObject::OnTriggerEnter(engine::Collider& other) {
    if (!isThrowing) return;
    engine::GameObject& obstacle = other.gameObject();
    if (!obstacle.CompareTag(engine::Tag::OBSTACLE)) return;
    if (callbackThrow) callbackThrow(false);
    isThrowing = false;  // the model keeps spinning as it is knocked away
    if (SoundManager* sound = SoundManager::Instance())
        sound->Play<template_::SEContainer>("06_hanger_miss");
    glm::vec3 d = transform().GetPosition() - obstacle.transform.GetPosition();
    d.y = 0.0f;
    d = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0.0f, 0.0f, -1.0f);
    if (rbody) {
        rbody->isKinematic = false;
        rbody->AddForce(glm::vec3(d.x, 0.5f, d.z) * 10.0f, engine::ForceMode::Impulse);
    }
    if (hitEffect) {
        // At the hanger's height, on the obstacle's side facing it.
        glm::vec3 at = transform().GetPosition();
        at -= d * 0.25f;
        hitEffect->transform().SetPosition(at);
        hitEffect->Stop();
        hitEffect->Play();
    }
    if (auto* barrel = obstacle.GetComponent<Game4ObstacleBarrel>()) barrel->Crash(&gameObject());
}
