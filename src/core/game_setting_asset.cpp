#include "core/game_setting_asset.h"

#include "sound/resident_sound_containers.h"
#include "sound/sound_container.h"

std::shared_ptr<GameSetting> DefaultGameSettingAsset() {
    static std::shared_ptr<GameSetting> asset = [] {
        auto s = std::make_shared<GameSetting>();
        s->FrameRate = 60;
        s->MaxThreadCount = 8;
        s->ResidentialSoundAssetList = {template_::MakeResidentBGMContainer(),
                                        template_::MakeResidentSEContainer()};
        return s;
    }();
    return asset;
}
