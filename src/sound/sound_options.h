#pragma once
// Loading the option record and applying it to the sound service, the same
// way wherever it happens (routing, mini-game scenes, option screen): load;
// when no record exists yet, create one with both sounds on; then mute the
// music and effect pools as recorded, sounds already playing included.
#include <memory>

namespace template_ {
class OptionData;
}

void LoadAndApplySoundOptions(template_::OptionData& optionData);

// The option screen's view of the record: the two sound switches, applied to
// the sound service and saved at once. The record itself stays behind this
// seam, so the screens above need not know how it is stored.
class SoundOptions {
  public:
    SoundOptions();
    ~SoundOptions();
    SoundOptions(const SoundOptions&) = delete;
    SoundOptions& operator=(const SoundOptions&) = delete;

    // Loads the record (creating it when missing) and applies it.
    void LoadAndApply();
    void SetMuteBgm(bool mute);
    void SetMuteSe(bool mute);

  private:
    std::unique_ptr<template_::OptionData> record;
};
