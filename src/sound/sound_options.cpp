#include "sound/sound_options.h"

#include "core/records/option_data.h"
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

SoundOptions::SoundOptions() : record(std::make_unique<template_::OptionData>()) {}
SoundOptions::~SoundOptions() = default;

void SoundOptions::LoadAndApply() {
    LoadAndApplySoundOptions(*record);
}

void SoundOptions::SetMuteBgm(bool mute) {
    if (SoundManager* sound = SoundManager::Instance())
        sound->SetMute<template_::BGMContainer>(mute, true);
    record->isMuteBgm = mute;
    record->Save();
}

void SoundOptions::SetMuteSe(bool mute) {
    if (SoundManager* sound = SoundManager::Instance())
        sound->SetMute<template_::SEContainer>(mute, true);
    record->isMuteSe = mute;
    record->Save();
}
