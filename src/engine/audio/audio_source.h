#pragma once
// A playback source on a scene object: one clip at a time, a loop flag, a play
// position, a volume and a mute flag. The audio system advances every playing
// source once per frame; a one-shot becomes idle (not playing, position 0)
// when its clip ends, a loop plays until stopped. A source on an inactive
// object or a disabled source does not play, and stops when it is disabled.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    bool loop = false;
    bool mute = false;

    // Setting a clip stops the source and moves it back to the start.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return voice_.clip; }

    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1

    // Play position in seconds. Outside the clip it wraps (loop) or is clamped.
    double Time() const;
    void SetTime(double seconds);

    // Starts at the current play position (the start after a stop or an end);
    // a source already playing starts again from the beginning.
    void Play();
    void Stop();
    bool IsPlaying() const { return voice_.playing; }

    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;  // set while registered as playing
    AudioVoice voice_;
    float volume_ = 1.0f;
};

}  // namespace engine
