#pragma once
// Named sounds, grouped in containers. The class of a container (music,
// effects, jingles, voices) decides which of the sound service's source pools
// plays its sounds; the class alone matters, so the four subclasses add no
// fields. Containers are shared assets: every scene that lists one holds the
// same object.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace template_ {

struct AudioResource {
    std::string Name;                               // matched exactly (case-sensitive)
    std::shared_ptr<const engine::AudioClip> Clip;  // may be missing
    bool IsLoop = false;
};

class SoundContainer {
  public:
    virtual ~SoundContainer() = default;

    std::string ContainerName;  // compared case-insensitively by the service
    // Sources made for this container's class when it is the first resident
    // container of its class.
    int MaxChannelCount = 0;
    std::vector<AudioResource> Resources;  // a lookup takes the first match
    bool IsResidential = false;            // set by the service for listed containers

    // Appends the resource unless one with the same name is already there.
    void AddResource(AudioResource audioResource);
};

class BGMContainer : public SoundContainer {};
class SEContainer : public SoundContainer {};
class JingleContainer : public SoundContainer {};
class VoiceContainer : public SoundContainer {};

}  // namespace template_
