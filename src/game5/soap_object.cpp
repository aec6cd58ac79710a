/*
 * Turns drag events into the soap's wiggle, bubbles and wash sound; while held, `isBubble` decides
 * whether it foams.
 */
#include "game5/soap_object.h"

#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "sound/sound_manager.h"

void SoapObject::StopAnimation() {
    if (Bubble) Bubble->Stop();
}

void SoapObject::OnDragBegin() {
    if (soap) soap->SetBool("isSoapMove", true);
}

void SoapObject::OnDragHeld() {
    SoundManager* sound = SoundManager::Instance();
    if (isBubble) {
        if (Bubble) Bubble->Play();
        // The check keeps repeated calls during one rub from starting the sound again.
        if (sound && !sound->IsPlaying<template_::SEContainer>("07_wash"))
            sound->Play<template_::SEContainer>("07_wash");
    } else {
        if (Bubble) Bubble->Stop();
        if (sound && sound->IsPlaying<template_::SEContainer>("07_wash"))
            sound->Stop<template_::SEContainer>("07_wash");
    }
}

// Leaves `isBubble` as the last scrub set it.
void SoapObject::OnDragEnd() {
    if (soap) soap->SetBool("isSoapMove", false);
    if (Bubble) Bubble->Stop();
}
