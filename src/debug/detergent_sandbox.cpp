#include "debug/detergent_sandbox.h"

#include <fmt/format.h>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/fluid_emitter.h"
#include "engine/render/material.h"

void DetergentColor::Awake() {
    isEnable = true;
}

void DetergentColor::Start() {
    particleCount = 0;
    if (emitter)
        listener = emitter->AddEmittedListener([this](engine::FluidEmitter&, int) {
            if (isEnable) ++particleCount;
        });
}

void DetergentColor::OnDestroy() {
    if (emitter && listener) emitter->RemoveListener(listener);
}

void DetergentPour::OnPress() {
    if (emitter) emitter->emissionSpeed = Full() ? 0.0f : emitSpeed;
}

void DetergentPour::OnRelease() {
    if (emitter) emitter->emissionSpeed = 0.0f;
}

void DetergentPour::SetColor(const engine::Color& color) {
    if (soupMaterial) soupMaterial->SetMainColor(color);
}

void DetergentPour::Update() {
    if (emitter && Full()) emitter->emissionSpeed = 0.0f;
}

void DetergentCage::Update() {
    int total = 0;
    for (const DetergentColor* c : soupColorList)
        if (c) total += c->particleCount;
    if (!emitter || !soupColor) return;
    if (soupColor->particleCount < total) {
        emitter->emissionSpeed = emitSpeed;
        if (soupMaterial) soupMaterial->SetMainColor(soupColor->color);
    } else {
        emitter->emissionSpeed = 0.0f;
    }
}

engine::Color DetergentTestManager::MixColor(const std::vector<DetergentColor*>& colors) {
    int total = 0;
    for (const DetergentColor* c : colors)
        if (c) total += c->particleCount;
    engine::Color mix{0.0f, 0.0f, 0.0f, 1.0f};
    if (total == 0) return mix;
    for (const DetergentColor* c : colors) {
        if (!c) continue;
        const float share = static_cast<float>(c->particleCount) / static_cast<float>(total);
        mix = mix + c->color * share;
        engine::Log::Info(fmt::format("bowl colour so far: ({:.3f}, {:.3f}, {:.3f}, {:.3f})", mix.r,
                                      mix.g, mix.b, mix.a));
    }
    return mix;
}

void DetergentTestManager::Select(int index) {
    nowSoupIndex = index;
    DetergentColor* c = soupColorList[static_cast<size_t>(index)];
    if (detergentPour) {
        detergentPour->soupColor = c;
        detergentPour->SetColor(c->color);
    }
    c->isEnable = true;
}

void DetergentTestManager::Start() {
    if (detergentCage) detergentCage->soupColorList = soupColorList;
    if (soupColorList.empty()) return;
    for (DetergentColor* c : soupColorList) c->isEnable = false;
    Select(0);
}

void DetergentTestManager::Update() {
    if (soupColorList.empty()) return;
    if (engine::Input::GetMouseButtonDown(0) && detergentPour) detergentPour->OnPress();
    if (engine::Input::GetMouseButtonUp(0)) {
        if (detergentPour) detergentPour->OnRelease();
        soupColorList[static_cast<size_t>(nowSoupIndex)]->isEnable = false;
        Select((nowSoupIndex + 1) % static_cast<int>(soupColorList.size()));
    }
    int total = 0;
    for (const DetergentColor* c : soupColorList) total += c->particleCount;
    if (total > 0 && bowlSoupColor) bowlSoupColor->color = MixColor(soupColorList);
}
