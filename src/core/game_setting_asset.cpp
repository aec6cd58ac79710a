#include "core/game_setting_asset.h"

std::shared_ptr<GameSetting> DefaultGameSettingAsset() {
    static std::shared_ptr<GameSetting> asset = [] {
        auto s = std::make_shared<GameSetting>();
        s->FrameRate = 60;
        s->MaxThreadCount = 8;
        return s;
    }();
    return asset;
}
