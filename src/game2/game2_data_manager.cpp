#include "game2/game2_data_manager.h"

#include <string>

#include "engine/log/log.h"

int Game2DataManager::UseDetergentNum() const {
    if (!stageData) return 0;
    return (stageData->type1 > 0) + (stageData->type2 > 0) + (stageData->type3 > 0);
}

int Game2DataManager::TypeOf(int slot) const {
    if (!stageData) return 0;
    switch (slot) {
        case 0:
            return stageData->type1;
        case 1:
            return stageData->type2;
        case 2:
            return stageData->type3;
        default:
            return 0;
    }
}

float Game2DataManager::RateOf(int slot) const {
    if (!stageData) return 0.0f;
    switch (slot) {
        case 0:
            return stageData->rate1;
        case 1:
            return stageData->rate2;
        case 2:
            return stageData->rate3;
        default:
            return 0.0f;
    }
}

const DetergentInfo& Game2DataManager::GetDetergentInfo(int type) const {
    if (type >= 0 && type < static_cast<int>(detergentInfoList.size()))
        return detergentInfoList[static_cast<size_t>(type)];
    // A stage naming a kind the catalogue lacks is a content fault: show the
    // empty slot's look rather than stop the game.
    engine::Log::Error("Detergent kind not in the catalogue: " + std::to_string(type));
    static const DetergentInfo none;
    return detergentInfoList.empty() ? none : detergentInfoList.front();
}

engine::Color Game2DataManager::GetLiquidColor(int type) const {
    return GetDetergentInfo(type).LiquidColor;
}

engine::Color Game2DataManager::GetMixedLiquidColor(float rate1, float rate2, float rate3) const {
    const int n = UseDetergentNum();
    if (n == 0) return engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    const float rates[MAX_DETERGENT_NUM] = {rate1, rate2, rate3};
    static constexpr float BRIGHTEN[MAX_DETERGENT_NUM] = {1.0f, 1.1f, 1.2f};
    float r = 0, g = 0, b = 0;
    for (int slot = 0; slot < n; ++slot) {
        engine::Color c = GetLiquidColor(TypeOf(slot));
        r += c.r * rates[slot];
        g += c.g * rates[slot];
        b += c.b * rates[slot];
    }
    const float k = BRIGHTEN[n - 1];
    return engine::Color(r * k, g * k, b * k, 0.75f);
}
