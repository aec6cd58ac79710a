#include "minigame/praise_text_manager.h"

#include <algorithm>

#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"

void PraiseTextManager::Start() {
    nowTime = 0.0f;
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
        initPos = rect->anchoredPosition;
}

void PraiseTextManager::Update() {
    nowTime += engine::Time::DeltaTime();
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        const float t = lifeTime > 0.0f ? std::clamp(nowTime / lifeTime, 0.0f, 1.0f) : 1.0f;
        rect->anchoredPosition.y = initPos.y + moveValue * t;
    }
    if (nowTime >= lifeTime) engine::Destroy(&gameObject());
}
