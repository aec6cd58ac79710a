#pragma once
// The resident sound service. One fixed pool of playback sources per kind of
// sound (music, effects, jingles, voices), made at the first set-up from the
// first resident container of each class and never shrunk. The kind is the
// container class given as the type argument: Play<SEContainer>("01_catch")
// looks the name up only in effect containers and plays it on the first idle
// effect source. The service lives on the resident root object, so sounds
// keep playing across scene loads.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "app_system/component_singleton.h"
#include "core/base/i_game_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/sequence/sequence.h"
#include "sound/sound_container.h"

class SoundManager : public app_system::ComponentSingleton<SoundManager>, public IGameRegistry {
  public:
    class Audiochannel {
      public:
        bool IsMute = false;
        float MasterVolume = 1.0f;
        // The kind's pool in creation order; the sources sit on the service's object.
        std::vector<engine::AudioSource*> PlaybackSources;
    };

    // A sound name, or nothing for "every sound of the kind".
    using Name = std::optional<std::string_view>;
    using Listener = std::function<void()>;

    // A sound this service started: what tests and tools read to know what played.
    struct PlayRecord {
        std::type_index kind;
        std::string name;
        int frame;
    };

    std::unordered_map<std::type_index, Audiochannel> channelsList;
    engine::SequenceHandle crossFadeRoutine;
    std::vector<std::shared_ptr<template_::SoundContainer>> soundContainers;

    // --- Per kind (T is BGMContainer, SEContainer, JingleContainer or VoiceContainer) ---

    // The source now playing, or nothing. With a fade, fades `name` in against
    // every other sound of the kind.
    template <class T>
    engine::AudioSource* Play(std::string_view name, bool isStopPlaying = false,
                              float fadeDuration = 0.0f, Listener onCompleteListener = {},
                              float skipTime = 0.0f) {
        return PlayOf(KindOf<T>(), name, isStopPlaying, fadeDuration, std::move(onCompleteListener),
                      skipTime);
    }
    template <class T>
    void Stop(Name name = std::nullopt, float fadeDuration = 0.0f,
              Listener onCompleteListener = {}) {
        StopOf(KindOf<T>(), name, fadeDuration, std::move(onCompleteListener));
    }
    // The entering source, or nothing.
    template <class T>
    engine::AudioSource* CrossFade(Name enterName, Name exitName, float duration,
                                   Listener onCompleteListener = {}, float skipTime = 0.0f) {
        return CrossFadeOf(KindOf<T>(), enterName, exitName, duration,
                           std::move(onCompleteListener), skipTime);
    }
    template <class T>
    bool IsPlaying(Name name = std::nullopt) {
        auto playing = FindPlayingChannel(typeid(T), name);
        return playing && !playing->empty();
    }
    // Names now playing in the kind (a name once per matching resource).
    template <class T>
    std::vector<std::string> GetPlaying() {
        return GetPlayingOf(typeid(T));
    }
    template <class T>
    void SetMute(bool isMute, bool isApply) {
        SetMuteOf(typeid(T), isMute, isApply);
    }
    template <class T>
    void SetVolume(float volume, bool isApply) {
        SetVolumeOf(typeid(T), volume, isApply);
    }
    // True when the kind has no pool.
    template <class T>
    bool IsMute() {
        const Audiochannel* channel = FindChannel(typeid(T));
        return !channel || channel->IsMute;
    }
    template <class T>
    bool IsExist(std::string_view name, bool isCareClip) {
        return FindAudioResource(typeid(T), name, isCareClip) != nullptr;
    }

    // --- Service ---
    void SetupGameSetting(GameSetting* gameSetting) override;
    void Shutdown() override;
    // Container names compare case-insensitively.
    bool IsExist(std::string_view soundContainerName) const;
    bool Add(std::shared_ptr<template_::SoundContainer> soundContainer);
    void Remove(std::string_view containerName, bool isRemoveAudioResource);
    bool IsCrossFading() const { return static_cast<bool>(crossFadeRoutine); }

    // Plays started, oldest first (the most recent ones are kept).
    const std::deque<PlayRecord>& PlayHistory() const { return playHistory; }
    template <class T>
    bool WasPlayed(std::string_view name) const {
        for (const PlayRecord& r : playHistory)
            if (r.kind == typeid(T) && r.name == name) return true;
        return false;
    }
    void ClearPlayHistory() { playHistory.clear(); }

  private:
    struct Kind {
        std::type_index type;
        std::string name;  // the class name, for messages
    };
    template <class T>
    static Kind KindOf() {
        return {typeid(T), ClassName(typeid(T))};
    }
    static std::string ClassName(const std::type_info& type);

    Audiochannel* FindChannel(std::type_index type);
    const template_::AudioResource* FindAudioResource(std::type_index type, std::string_view name,
                                                      bool isCareClip) const;
    std::optional<std::vector<engine::AudioSource*>> FindPlayingChannel(std::type_index type,
                                                                        Name name);

    engine::AudioSource* PlayOf(const Kind& kind, std::string_view name, bool isStopPlaying,
                                float fadeDuration, Listener onCompleteListener, float skipTime);
    void StopOf(const Kind& kind, Name name, float fadeDuration, Listener onCompleteListener);
    engine::AudioSource* CrossFadeOf(const Kind& kind, Name enterName, Name exitName,
                                     float duration, Listener onCompleteListener, float skipTime);
    std::vector<std::string> GetPlayingOf(std::type_index type);
    void SetMuteOf(std::type_index type, bool isMute, bool isApply);
    void SetVolumeOf(std::type_index type, float volume, bool isApply);

    engine::Sequence CrossFadeSequence(engine::Ref<engine::AudioSource> entering,
                                       std::vector<engine::Ref<engine::AudioSource>> exiting,
                                       float duration, float masterVolume, Listener listener);
    void Record(std::type_index kind, std::string_view name);

    std::deque<PlayRecord> playHistory;
};
