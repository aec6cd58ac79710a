#include "minigame/coverage_views.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "sound/sound_manager.h"

void HintStartView::Start() {
    if (guideObject) guideObject->SetActive(false);
}

void HintStartView::Update() {
    if (!guideObject || guideObject->ActiveSelf()) return;
    time += engine::Time::DeltaTime();
    if (time > showGuideTime) guideObject->SetActive(true);
}

void PraiseGameView::SetProgress(float value) {
    if (!progressBar) return;
    progressBar->SetValue(value);
    if (progressText)
        progressText->SetText(
            std::to_string(static_cast<int>(std::floor(progressBar->Current() * 100.0f))) + "%");
}

void PraiseGameView::DisplayPraiseText(engine::GameObject* tool, int indexNum) {
    if (indexNum < 0 || indexNum >= static_cast<int>(praiseTextList.size())) return;
    if (!PraiseTextObject || !PraiseTextParent || !tool) return;
    engine::GameObject* praise =
        engine::Instantiate(PraiseTextObject, &PraiseTextParent->transform);
    praise->transform.localScale = {1.0f, 1.0f, 1.0f};
    glm::vec3 screen{0.0f};
    if (engine::Camera* camera = engine::Camera::Main())
        screen = camera->WorldToScreenPoint(tool->transform.GetPosition());
    const float toCanvas =
        canvas && canvas->ScaleFactor() > 0.0f ? 1.0f / canvas->ScaleFactor() : 1.0f;
    if (auto* rect = praise->GetComponent<engine::RectTransform>()) {
        glm::vec2 at = glm::vec2(screen.x, screen.y) * toCanvas;
        // Kept whole on screen when the tool is near an edge.
        const float width = static_cast<float>(engine::Screen::Width()) * toCanvas;
        const float half = rect->sizeDelta.x * 0.5f;
        if (width > 2.0f * half) at.x = std::clamp(at.x, half, width - half);
        rect->anchoredPosition = at;
    }
    if (auto* image = praise->GetComponent<engine::UIImage>())
        image->SetTexture(praiseTextList[static_cast<size_t>(indexNum)]);
}

engine::Sequence CaptionResultView::StartResultEffect(
    Game3ResultEffect::GameEvaluation evaluation) {
    if (resultEffect) resultEffect->PlayEffect(evaluation);
    // Confetti and emoji play on an empty screen first.
    if (root) root->SetActive(false);
    if (SoundManager* sound = SoundManager::Instance())
        sound->Play<template_::SEContainer>("04_cheer");
    co_await engine::WaitSeconds(2.0f);
    if (resultTextImage && !resultTextImageList.empty())
        resultTextImage->SetTexture(resultTextImageList[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(resultTextImageList.size())))]);
    if (root) root->SetActive(true);
    co_await engine::NextFrame();
}
