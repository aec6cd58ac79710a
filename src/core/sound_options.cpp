#include "core/sound_options.h"

#include "sound/sound_manager.h"

void LoadAndApplySoundOptions(template_::OptionData& optionData) {
    optionData.Load();
    if (!optionData.IsExist()) {
        optionData.Init();
        optionData.Save();
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetMute<template_::BGMContainer>(optionData.isMuteBgm, true);
        sound->SetMute<template_::SEContainer>(optionData.isMuteSe, true);
    }
}
