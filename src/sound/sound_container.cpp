#include "sound/sound_container.h"

#include <algorithm>

namespace template_ {

void SoundContainer::AddResource(AudioResource audioResource) {
    bool known = std::any_of(Resources.begin(), Resources.end(),
                             [&](const AudioResource& r) { return r.Name == audioResource.Name; });
    if (!known) Resources.push_back(std::move(audioResource));
}

}  // namespace template_
