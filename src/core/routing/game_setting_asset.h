#pragma once
// The game's settings asset, shared by the scenes that use it.
#include <memory>

#include "core/base/game_setting.h"

std::shared_ptr<GameSetting> DefaultGameSettingAsset();
