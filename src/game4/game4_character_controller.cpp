/*
 * Turns a character's body and runs its throw and catch moves as sequences that call back at a set
 * moment. RotateY faces the body the new way immediately and puts the opposite angle on the
 * swivel, which Update then winds down to zero. Without a swivel the turn snaps, and without a
 * state machine the moves shrink to their callback.
 */
#include "game4/game4_character_controller.h"

#include <algorithm>
#include <cmath>

#include "app_system/wait_for_animation.h"
#include "engine/anim/animator.h"
#include "engine/time/time.h"
#include "sound/sound_manager.h"

void Game4CharacterController::RotateY(float angle) {
    if (!root) return;
    const float before = root->transform.GetLocalEulerAngles().y;
    root->transform.SetLocalEulerAngles({0.0f, angle, 0.0f});
    if (!swivel) return;
    // The shortest way round from where the body was seen facing.
    float turn = std::fmod(before + swivelYaw - angle, 360.0f);
    // Turning from 350 to 10 gives 340, folded to -20, so the swivel first cancels the turn and
    // then unwinds through 20 degrees.
    if (turn > 180.0f) turn -= 360.0f;
    if (turn < -180.0f) turn += 360.0f;
    swivelYaw = turn;
    swivel->transform.SetLocalEulerAngles({0.0f, swivelYaw, 0.0f});
}

void Game4CharacterController::Update() {
    if (!swivel || swivelYaw == 0.0f) return;
    // The speed is fixed at a half turn per turnTime, so a 90 degree turn takes half of it; the
    // floor prevents a division by zero.
    const float step = 180.0f / std::max(turnTime, 1e-3f) * engine::Time::DeltaTime();
    swivelYaw = std::fabs(swivelYaw) <= step ? 0.0f : swivelYaw - std::copysign(step, swivelYaw);
    swivel->transform.SetLocalEulerAngles({0.0f, swivelYaw, 0.0f});
}

void Game4CharacterController::PlayAnimation(std::string_view animName) {
    if (stateMachine) stateMachine->Play(animName, 0);
}

void Game4CharacterController::PlayThrowAnimation(std::function<void()> callback) {
    StartSequence(ThrowSequence(std::move(callback)));
}

void Game4CharacterController::PlayCatchAnimation(std::function<void()> callback) {
    StartSequence(CatchSequence(std::move(callback)));
}

engine::Sequence Game4CharacterController::ThrowSequence(std::function<void()> callback) {
    if (SoundManager* sound = SoundManager::Instance())
        sound->Play<template_::SEContainer>("05_hanger_throw");
    if (!stateMachine) {
        // The callback still runs, so a caller waiting on it can carry on.
        if (callback) callback();
        co_return;
    }
    stateMachine->Play("Throw", 0);
    co_await app_system::WaitForAnimation::Wait(stateMachine);
    if (callback) callback();
    stateMachine->Play("ThrowEnd", 0);
}

engine::Sequence Game4CharacterController::CatchSequence(std::function<void()> callback) {
    if (!stateMachine) {
        if (callback) callback();
        co_return;
    }
    stateMachine->Play("Catch", 0, 0.25f);
    co_await app_system::WaitForAnimation::Wait(stateMachine);
    // "Wait" is started before the callback, so an animation the callback starts is not replaced
    // by it.
    stateMachine->Play("Wait", 0);
    if (callback) callback();
}
