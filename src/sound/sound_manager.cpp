#include "sound/sound_manager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "core/base/game_setting.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace {

constexpr size_t MAX_PLAY_HISTORY = 1024;

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool SameContainerName(std::string_view a, std::string_view b) {
    return Lower(a) == Lower(b);
}

// Stops a source as this service does: no clip left on it, volume back at the channel's.
void Release(engine::AudioSource& source, float masterVolume) {
    source.Stop();
    source.SetClip(nullptr);
    source.SetVolume(masterVolume);
}

}  // namespace

std::string SoundManager::ClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Messages name the class alone, as "BGMContainer".
    if (size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

// ---------------------------------------------------------------- set-up

void SoundManager::SetupGameSetting(GameSetting* gameSetting) {
    if (!gameSetting) return;
    soundContainers = gameSetting->ResidentialSoundAssetList;
    std::erase(soundContainers, nullptr);
    for (const auto& container : soundContainers) {
        container->IsResidential = true;
        std::type_index type = typeid(*container);
        if (channelsList.count(type)) continue;
        // The first resident container of a class fixes its pool for the whole run.
        Audiochannel& channel = channelsList[type];
        for (int i = 0; i < container->MaxChannelCount; ++i)
            channel.PlaybackSources.push_back(gameObject().AddComponent<engine::AudioSource>());
    }
}

void SoundManager::Shutdown() {
    for (auto& [type, channel] : channelsList)
        for (engine::AudioSource* source : channel.PlaybackSources) source->SetClip(nullptr);
    // Containers added at run time go; the resident ones stay.
    std::erase_if(soundContainers, [](const auto& c) { return !c->IsResidential; });
}

bool SoundManager::IsExist(std::string_view soundContainerName) const {
    return std::any_of(soundContainers.begin(), soundContainers.end(), [&](const auto& c) {
        return SameContainerName(c->ContainerName, soundContainerName);
    });
}

bool SoundManager::Add(std::shared_ptr<template_::SoundContainer> soundContainer) {
    if (!soundContainer || IsExist(soundContainer->ContainerName)) return false;
    engine::Log::Info("Sound container added: " + soundContainer->ContainerName);
    soundContainers.push_back(std::move(soundContainer));
    return true;
}

void SoundManager::Remove(std::string_view containerName, bool isRemoveAudioResource) {
    auto it = std::find_if(soundContainers.begin(), soundContainers.end(), [&](const auto& c) {
        return SameContainerName(c->ContainerName, containerName);
    });
    if (it == soundContainers.end()) return;
    std::shared_ptr<template_::SoundContainer> container = *it;
    soundContainers.erase(it);
    // A sound still playing keeps its own hold on the samples until it stops.
    if (isRemoveAudioResource)
        for (template_::AudioResource& resource : container->Resources) resource.Clip.reset();
}

// ---------------------------------------------------------------- lookups

SoundManager::Audiochannel* SoundManager::FindChannel(std::type_index type) {
    auto it = channelsList.find(type);
    return it == channelsList.end() ? nullptr : &it->second;
}

const template_::AudioResource* SoundManager::FindAudioResource(std::type_index type,
                                                                std::string_view name,
                                                                bool isCareClip) const {
    for (const auto& container : soundContainers) {
        if (std::type_index(typeid(*container)) != type) continue;  // exact class only
        for (const template_::AudioResource& resource : container->Resources) {
            if (resource.Name != name) continue;
            if (isCareClip && !resource.Clip) continue;
            return &resource;
        }
    }
    return nullptr;
}

std::optional<std::vector<engine::AudioSource*>> SoundManager::FindPlayingChannel(
    std::type_index type, Name name) {
    std::shared_ptr<const engine::AudioClip> clip;
    if (name) {
        const template_::AudioResource* resource = FindAudioResource(type, *name, false);
        if (!resource) return std::nullopt;
        clip = resource->Clip;
    }
    Audiochannel* channel = FindChannel(type);
    if (!channel) return std::nullopt;
    std::vector<engine::AudioSource*> playing;
    for (engine::AudioSource* source : channel->PlaybackSources) {
        if (!source->IsPlaying()) continue;
        // Matched by clip, not by name: the same clip object.
        if (name && source->Clip() != clip) continue;
        playing.push_back(source);
    }
    return playing;
}

std::vector<std::string> SoundManager::GetPlayingOf(std::type_index type) {
    std::vector<std::string> names;
    auto playing = FindPlayingChannel(type, std::nullopt);
    if (!playing) return names;
    for (const auto& container : soundContainers) {
        if (std::type_index(typeid(*container)) != type) continue;
        for (const template_::AudioResource& resource : container->Resources) {
            bool heard = std::any_of(playing->begin(), playing->end(), [&](engine::AudioSource* s) {
                return s->Clip() == resource.Clip;
            });
            if (heard) names.push_back(resource.Name);
        }
    }
    return names;
}

// ---------------------------------------------------------------- playback

engine::AudioSource* SoundManager::PlayOf(const Kind& kind, std::string_view name,
                                          bool isStopPlaying, float fadeDuration,
                                          Listener onCompleteListener, float skipTime) {
    if (fadeDuration > 0.0f)
        return CrossFadeOf(kind, name, std::nullopt, fadeDuration, std::move(onCompleteListener),
                           0.0f);
    Audiochannel* channel = FindChannel(kind.type);
    if (!channel) {
        engine::Log::Warning("Sound container type not found. " + kind.name);
        return nullptr;
    }
    const template_::AudioResource* resource = FindAudioResource(kind.type, name, false);
    if (!resource) {
        engine::Log::Warning("Sound resource not found. " + std::string(name));
        return nullptr;
    }
    if (isStopPlaying) StopOf(kind, std::nullopt, 0.0f, {});
    auto idle = std::find_if(channel->PlaybackSources.begin(), channel->PlaybackSources.end(),
                             [](engine::AudioSource* s) { return !s->IsPlaying(); });
    // A playing sound is never cut off to make room.
    if (idle == channel->PlaybackSources.end()) {
        engine::Log::Warning("Sound channel no empty. " + std::string(name));
        return nullptr;
    }
    engine::AudioSource* source = *idle;
    source->SetClip(resource->Clip);
    source->loop = resource->IsLoop;
    source->SetTime(skipTime);
    source->Play();
    Record(kind.type, name);
    return source;
}

void SoundManager::StopOf(const Kind& kind, Name name, float fadeDuration,
                          Listener onCompleteListener) {
    if (fadeDuration > 0.0f) {
        CrossFadeOf(kind, std::nullopt, name, fadeDuration, std::move(onCompleteListener), 0.0f);
        return;
    }
    auto playing = FindPlayingChannel(kind.type, name);
    if (!playing) return;
    const float masterVolume = FindChannel(kind.type)->MasterVolume;
    for (engine::AudioSource* source : *playing) Release(*source, masterVolume);
}

engine::AudioSource* SoundManager::CrossFadeOf(const Kind& kind, Name enterName, Name exitName,
                                               float duration, Listener onCompleteListener,
                                               float skipTime) {
    if (crossFadeRoutine) {
        StopOf(kind, std::nullopt, 0.0f, {});
        StopSequence(crossFadeRoutine);
        crossFadeRoutine = {};
    }
    engine::AudioSource* entering = nullptr;
    if (enterName) {
        entering = PlayOf(kind, *enterName, false, 0.0f, {}, skipTime);
        if (!entering) {
            if (onCompleteListener) onCompleteListener();
            return nullptr;
        }
    }
    auto candidates = FindPlayingChannel(kind.type, exitName);
    if (!candidates || candidates->empty()) {
        if (onCompleteListener) onCompleteListener();
        return nullptr;
    }
    std::vector<engine::Ref<engine::AudioSource>> exiting;
    for (engine::AudioSource* s : *candidates)
        if (s != entering) exiting.emplace_back(s);
    if (!entering && exiting.empty()) return nullptr;
    Audiochannel* channel = FindChannel(kind.type);
    if (!channel) return nullptr;
    crossFadeRoutine =
        StartSequence(CrossFadeSequence(entering, std::move(exiting), duration,
                                        channel->MasterVolume, std::move(onCompleteListener)));
    return entering;
}

engine::Sequence SoundManager::CrossFadeSequence(
    engine::Ref<engine::AudioSource> entering,
    std::vector<engine::Ref<engine::AudioSource>> exiting, float duration, float masterVolume,
    Listener listener) {
    float elapsed = 0.0f;
    for (;;) {
        elapsed += engine::Time::DeltaTime();
        float v = masterVolume * std::min(1.0f, std::max(0.0f, elapsed / duration));
        if (elapsed >= duration) v = masterVolume;
        if (engine::AudioSource* e = entering.Get()) e->SetVolume(v);
        for (auto& ref : exiting)
            if (engine::AudioSource* x = ref.Get()) x->SetVolume(masterVolume - v);
        if (elapsed >= duration) break;
        co_await engine::NextFrame();
    }
    for (auto& ref : exiting)
        if (engine::AudioSource* x = ref.Get()) Release(*x, masterVolume);
    // Cleared before the listener runs, so that a listener may start the next fade.
    crossFadeRoutine = {};
    if (listener) listener();
}

void SoundManager::SetMuteOf(std::type_index type, bool isMute, bool isApply) {
    Audiochannel* channel = FindChannel(type);
    if (!channel) return;
    channel->IsMute = isMute;
    if (isApply)
        for (engine::AudioSource* source : channel->PlaybackSources) source->mute = isMute;
}

void SoundManager::SetVolumeOf(std::type_index type, float volume, bool isApply) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    Audiochannel* channel = FindChannel(type);
    if (!channel) return;
    channel->MasterVolume = volume;
    if (isApply)
        for (engine::AudioSource* source : channel->PlaybackSources) source->SetVolume(volume);
}

void SoundManager::Record(std::type_index kind, std::string_view name) {
    playHistory.push_back({kind, std::string(name), engine::Time::FrameCount()});
    if (playHistory.size() > MAX_PLAY_HISTORY) playHistory.pop_front();
}
