#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

AudioSource::~AudioSource() {
    if (system_) system_->Stopped(*this, false);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    voice_.clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

double AudioSource::Time() const {
    if (!voice_.clip || voice_.clip->SampleRate() <= 0) return 0.0;
    return voice_.position / voice_.clip->SampleRate();
}

void AudioSource::SetTime(double seconds) {
    if (!voice_.clip) return;
    const double frames = double(voice_.clip->Frames());
    double position = std::max(0.0, seconds) * voice_.clip->SampleRate();
    if (position >= frames) position = loop && frames > 0 ? std::fmod(position, frames) : frames;
    // Starting off a sample boundary would force resampling for nothing.
    if (voice_.clip->SampleRate() == AudioSystem::OUTPUT_RATE) position = std::floor(position);
    voice_.position = position;
    // Jumping into the middle of a sound fades in so the jump doesn't click.
    if (voice_.playing) {
        voice_.appliedGain = 0.0f;
        voice_.fromStart = false;
    }
}

void AudioSource::Play() {
    if (!IsEnabled() || !gameObject().ActiveInHierarchy() || IsDestroying()) {
        Log::Warning("Can not play a disabled audio source on '" + gameObject().name + "'");
        return;
    }
    if (!voice_.clip) return;
    // A restart fades the old sound out on a device, like any stop.
    if (voice_.playing) Stop();
    voice_.playing = true;
    voice_.loop = loop;
    voice_.gain = mute ? 0.0f : volume_;
    // Started mid-way it fades in; from the start, the first mix decides (it
    // keeps a clip's own attack from silence).
    voice_.appliedGain = 0.0f;
    voice_.fromStart = voice_.position == 0;
    gameObject().GetWorld().GetSystem<AudioSystem>().Started(*this);
}

void AudioSource::Stop() {
    if (system_) system_->Stopped(*this, true);
    voice_.playing = false;
    voice_.position = 0;
    // A fade-out tail keeps the stream it shares; playing again reads afresh from the start.
    voice_.stream.reset();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
