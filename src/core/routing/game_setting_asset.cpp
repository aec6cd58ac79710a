#include "core/routing/game_setting_asset.h"

#include "sound/resident_sound_containers.h"
#include "sound/sound_container.h"
#include "sound/sound_names.h"
#include "ui/screen_templates.h"

std::shared_ptr<GameSetting> DefaultGameSettingAsset() {
    static std::shared_ptr<GameSetting> asset = [] {
        auto s = std::make_shared<GameSetting>();
        s->FrameRate = 60;
        s->MaxThreadCount = 8;
        s->ResidentialSoundAssetList = {template_::MakeResidentBGMContainer(),
                                        template_::MakeResidentSEContainer()};
        s->ResidentialDialogAsset = MakeResidentDialogContainer();
        // Every dialog button clicks; captions are the kinds' own labels.
        for (ButtonType kind : {ButtonType::YES, ButtonType::NO, ButtonType::NA})
            s->DefaultButtonDescList.push_back({kind, "", "", template_::SEName::SE_001});
        s->ResidentialOverlayAsset = MakeResidentOverlayContainer();
        // A fade or a loading screen covering a change of scene outlives a shut-down.
        s->KeepAliveOverlayObjects = {"Fade", "LoadingScreen"};
        return s;
    }();
    return asset;
}
