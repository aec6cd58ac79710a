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

// A clip that could not be loaded (or was released) is loaded again once the
// asset is there, as an asset reference does.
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

std::shared_ptr<SoundContainer> MakeResidentBGMContainer() {
    static std::shared_ptr<SoundContainer> container =
        Make<BGMContainer>("ResidentBGM", BGM_CHANNEL_COUNT, {{BGMName::BGM_001, true}});
    LoadMissingClips(*container);
    return container;
}

std::shared_ptr<SoundContainer> MakeResidentSEContainer() {
    // The pour runs for as long as a detergent button is held, so it loops;
    // the wash is re-triggered while scrubbing and left to end by itself.
    static std::shared_ptr<SoundContainer> container =
        Make<SEContainer>("ResidentSE", SE_CHANNEL_COUNT,
                          {{SEName::SE_001, false},
                           {"01_catch", false},
                           {"02_pour", true},
                           {"03_iron", false},
                           {"04_cheer", false},
                           {"05_hanger_throw", false},
                           {"06_hanger_miss", false},
                           {"07_wash", false}});
    LoadMissingClips(*container);
    return container;
}

}  // namespace template_
