/*
 * Moves the basket sideways with a held pointer, tilts it while it moves, and counts what it
 * catches. Update stores the pointer on press, applies the movement since the last frame while
 * held, and lets Settle ease the tilt out once released. Trigger contacts, apart from the drag,
 * remove the caught object and update the towel pile, animation and sound.
 */
#include "game1/basket_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "game1/catch_effect.h"
#include "sound/sound_manager.h"

namespace {
// Depth at which the pointer is projected into the world.
constexpr float kPointerDepth = 10.0f;

glm::vec3 ToWorld(glm::vec3 screen) {
    engine::Camera* camera = engine::Camera::Main();
    // Without a main camera the screen position passes through unchanged, so drags are then
    // measured in screen units.
    if (!camera) return screen;
    return camera->ScreenToWorldPoint({screen.x, screen.y, kPointerDepth});
}
}  // namespace

glm::vec3 BasketController::PointerPosition() const {
    glm::vec2 p = engine::Input::MousePosition();
    return {p.x, p.y, 0.0f};
}

void BasketController::Start() {
    clothNum = 0;
    if (towelInBasket) towelInBasket->SetActive(false);
}

void BasketController::Settle() {
    // Each call keeps 80% of the tilt: 30 becomes 24, then 19.2.
    angleY *= 0.8f;
    if (root) {
        glm::vec3 e = root->transform.GetLocalEulerAngles();
        root->transform.SetLocalEulerAngles({e.x, angleY, e.z});
    }
}

void BasketController::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        if (isDrag) return;
        mousePosition = PointerPosition();
        isDrag = true;
    }
    if (engine::Input::GetMouseButton(0)) {
        if (!isDrag) return;
        glm::vec3 current = PointerPosition();
        // Using the difference of two projected points keeps the basket's offset from the pointer,
        // so it doesn't jump to it on press.
        float dx = (ToWorld(current) - ToWorld(mousePosition)).x;
        moveVec = transform().GetPosition() + glm::vec3(dx, 0.0f, 0.0f);
        if (dragArea) {
            float cx = dragArea->transform.GetPosition().x;
            // The area's local x scale serves as its full width: centre 2 and scale 6 limit x to
            // -1..5.
            float half = dragArea->transform.localScale.x / 2.0f;
            moveVec.x = std::clamp(moveVec.x, cx - half, cx + half);
        }
        transform().SetPosition(moveVec);
        if (std::abs(dx) > 5e-5f) {
            // The tilt turns against the movement. With rotateYMax at 30 and a frame of 0.02 s,
            // one step is 6 degrees, up to the limit clamped below.
            angleY += (dx < 0 ? rotateYMax : -rotateYMax) * engine::Time::DeltaTime() * 10.0f;
            angleY = std::clamp(angleY, -rotateYMax, rotateYMax);
        } else {
            angleY *= 0.8f;
        }
        if (root) {
            glm::vec3 e = root->transform.GetLocalEulerAngles();
            root->transform.SetLocalEulerAngles({e.x, angleY, e.z});
        }
        mousePosition = current;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        if (!isDrag) return;
        mousePosition = PointerPosition();
        isDrag = false;
    } else if (isDrag) {
        return;
    }
    Settle();
}

void BasketController::OnTriggerEnter(engine::Collider& other) {
    engine::Destroy(&other.gameObject());
    ++clothNum;
    if (catchEffect) catchEffect->PlayRandomEmoji();
    if (towelInBasket) {
        towelInBasket->SetActive(true);
        // With a maximum of 1 and clearClothNum at 10, the third catch gives 0.3, unless the
        // minimum is higher; catches beyond the tenth stay at 1.
        float y = std::clamp(
            inTowelScaleMax * static_cast<float>(clothNum) / static_cast<float>(clearClothNum),
            inTowelScaleMin, inTowelScaleMax);
        towelInBasket->transform.localScale.y = y;
    }
    if (stateMachine) stateMachine->Play("In", 0);
    if (SoundManager* sound = SoundManager::Instance())
        sound->Play<template_::SEContainer>("01_catch");
}
