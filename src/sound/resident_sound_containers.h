#pragma once
// The game's resident sound containers: all the music and all the effects the
// game plays, with their clips from the asset store ("Sound/<name>", through
// the shared clip cache; a clip is read and decoded when first played).
// Like any asset, each is one shared object however many scenes list it, so
// a sound started in one scene is still recognised by its clip in the next.
#include <memory>

#include "sound/sound_container.h"

namespace template_ {

// Music: "BGM_001" (looping); a pool of two sources, enough for a cross-fade.
std::shared_ptr<SoundContainer> MakeResidentBGMContainer();
// Effects: "SE_001" and "01_catch" … "07_wash"; a pool of ten sources.
std::shared_ptr<SoundContainer> MakeResidentSEContainer();

// New containers with the same sounds and settings (their clips still come
// from the clip cache); the two above are these, made once.
std::shared_ptr<SoundContainer> BuildResidentBGMContainer();
std::shared_ptr<SoundContainer> BuildResidentSEContainer();

}  // namespace template_
