#include "sound/resident_sound_containers.h"

#include <string>

#include "engine/assets/assets.h"
#include "sound/sound_names.h"

namespace template_ {

namespace {

constexpr int BGM_CHANNEL_COUNT = 2;
constexpr int SE_CHANNEL_COUNT = 10;

std::string ClipPath(const std::string& name) {
    return "Sound/" + name;
}

// A clip that could not be found (or was released) is looked up again once the
// asset is there, as an asset reference does. Clips are lazy: nothing is read
// or decoded until a sound is played.
void LoadMissingClips(SoundContainer& container) {
    for (AudioResource& resource : container.Resources) {
        if (resource.Clip) continue;
        const std::string path = ClipPath(resource.Name);
        if (engine::Assets::Exists(path)) resource.Clip = engine::AudioClip::Load(path);
    }
}

template <class T>
std::shared_ptr<SoundContainer> Make(const char* containerName, int channels,
                                     std::initializer_list<std::pair<const char*, bool>> sounds) {
    auto container = std::make_shared<T>();
    container->ContainerName = containerName;
    container->MaxChannelCount = channels;
    for (auto [name, loop] : sounds)
        container->AddResource({name, engine::AudioClip::Load(ClipPath(name)), loop});
    return container;
}

}  // namespace

std::shared_ptr<SoundContainer> BuildResidentBGMContainer() {
    return Make<BGMContainer>("ResidentBGM", BGM_CHANNEL_COUNT, {{BGMName::BGM_001, true}});
}

std::shared_ptr<SoundContainer> BuildResidentSEContainer() {
    // The pour runs for as long as a detergent button is held, so it loops;
    // the wash is re-triggered while scrubbing and left to end by itself.
    return Make<SEContainer>("ResidentSE", SE_CHANNEL_COUNT,
                             {{SEName::SE_001, false},
                              {"01_catch", false},
                              {"02_pour", true},
                              {"03_iron", false},
                              {"04_cheer", false},
                              {"05_hanger_throw", false},
                              {"06_hanger_miss", false},
                              {"07_wash", false}});
}

std::shared_ptr<SoundContainer> MakeResidentBGMContainer() {
    static std::shared_ptr<SoundContainer> container = BuildResidentBGMContainer();
    LoadMissingClips(*container);
    return container;
}

std::shared_ptr<SoundContainer> MakeResidentSEContainer() {
    static std::shared_ptr<SoundContainer> container = BuildResidentSEContainer();
    LoadMissingClips(*container);
    return container;
}

}  // namespace template_
