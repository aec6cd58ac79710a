/*
 * Ties the drag to its effects: holding the iron turns on the rocking flag and the steam, letting
 * go turns both off and plays the hiss.
 */
#include "game3/iron_object.h"

#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "sound/sound_manager.h"

void IronObject::StopAnimation() {
    if (steam) steam->Stop();
}

void IronObject::OnDragBegin() {
    // Animator and steam are both optional; a null one is skipped.
    if (iron) iron->SetBool("isIronMove", true);
    if (steam) steam->Play();
}

void IronObject::OnDragEnd() {
    if (iron) iron->SetBool("isIronMove", false);
    if (steam) steam->Stop();
    // The hiss starts half a second into its clip.
    if (SoundManager* sound = SoundManager::Instance())
        sound->Play<template_::SEContainer>("03_iron", false, 0.0f, {}, 0.5f);
}
