#include "minigame/coverage_views.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/string_table.h"
#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "minigame/praise_text_manager.h"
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
        progressText->SetText(engine::Tr(
            "common.percent", {{"percent", std::to_string(static_cast<int>(
                                               std::floor(progressBar->Current() * 100.0f)))}}));
}

engine::Rect PraiseGameView::PraiseCornerArea(glm::vec2 size, float rise) {
    const float scale = canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    const engine::ScreenRect safe = engine::Screen::SafeArea();
    float top = safe.y + safe.height;
    for (engine::RectTransform* hud : hudRects)
        if (hud && hud->gameObject().ActiveInHierarchy())
            top = std::min(top, hud->GetScreenRect().y);
    const glm::vec2 pixels = size * scale;
    // A picture larger than the room left keeps its lower-left corner at the
    // room's lower left.
    const float width = std::max(safe.width - pixels.x, 0.0f);
    const float height = std::max(top - safe.y - pixels.y - rise * scale, 0.0f);
    return {safe.x, safe.y, width, height};
}

glm::vec2 PraiseGameView::ClearOfRisingPraise(engine::GameObject* praise, glm::vec2 corner,
                                              glm::vec2 pixels, const engine::Rect& room) {
    // Praise still rising, in screen pixels. They all rise at the same pace,
    // so one placed clear of the others stays clear of them.
    std::vector<engine::Rect> risen;
    for (int i = 0; i < PraiseTextParent->transform.ChildCount(); ++i) {
        engine::GameObject& other = PraiseTextParent->transform.GetChild(i)->gameObject();
        if (&other == praise || !other.ActiveInHierarchy()) continue;
        if (!other.GetComponent<PraiseTextManager>()) continue;
        if (auto* r = other.GetComponent<engine::RectTransform>())
            risen.push_back(r->GetScreenRect());
    }
    // Below the lowest one it would touch, else above the highest; within the room.
    for (size_t tries = 0; tries <= risen.size(); ++tries) {
        const engine::Rect at{corner.x, corner.y, pixels.x, pixels.y};
        const auto hit = std::find_if(risen.begin(), risen.end(),
                                      [&](const engine::Rect& r) { return r.Overlaps(at); });
        if (hit == risen.end()) return corner;
        if (hit->y - pixels.y >= room.y) {
            corner.y = hit->y - pixels.y;
        } else if (hit->YMax() <= room.YMax()) {
            corner.y = hit->YMax();
        } else {
            return corner;  // no room left: the newest sits where it was put
        }
    }
    return corner;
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
    const float scale = canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    auto* rect = praise->GetComponent<engine::RectTransform>();
    auto* parent = PraiseTextParent->GetComponent<engine::RectTransform>();
    if (rect && parent) {
        const auto* riser = praise->GetComponent<PraiseTextManager>();
        const engine::Rect room =
            PraiseCornerArea(rect->sizeDelta, riser ? riser->moveValue : 0.0f);
        // The corner where the tool is, moved into the room; the picture
        // hangs from its lower-left corner (its pivot) under a parent at the
        // screen's lower left.
        glm::vec2 corner{std::clamp(screen.x, room.x, room.XMax()),
                         std::clamp(screen.y, room.y, room.YMax())};
        corner = ClearOfRisingPraise(praise, corner, rect->sizeDelta * scale, room);
        const engine::Rect origin = parent->GetScreenRect();
        const glm::vec2 pivotOffset = rect->sizeDelta * rect->pivot * scale;
        rect->anchoredPosition = (corner + pivotOffset - origin.Min()) / scale;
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
