#pragma once
// The mixer: sums playing voices into a float buffer at the output rate and
// advances them. It works on plain buffers only, so it runs the same with an
// audio device, without one, and in tests.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_stream.h"

namespace engine {

// The playback state of one sound: which clip, where in it, how loud.
struct AudioVoice {
    std::shared_ptr<const AudioClip> clip;
    // Reads the clip for the mixer; made at the voice's first mix, so a voice
    // that is never heard (no device) decodes nothing.
    std::shared_ptr<ClipStream> stream;
    double position = 0;  // in frames of the clip (fractional when resampling)
    bool loop = false;
    bool playing = false;
    // Started at the clip's first frame and not mixed yet: the first mix keeps
    // the clip's own attack when it starts from silence, else fades in.
    bool fromStart = false;
    float gain = 1;         // the wanted gain (volume, 0 when muted)
    float appliedGain = 0;  // the gain reached at the end of the last block
};

class Mixer {
  public:
    // Gain changes (volume, mute, start mid-clip, stop) glide over this many
    // output frames so that they never click.
    static constexpr int RAMP_FRAMES = 256;

    Mixer(int sampleRate, int channels);
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }

    // Adds `frames` frames of the voice onto `out` (frames × channels floats)
    // and advances it. A one-shot that reaches its clip's end stops and goes
    // back to position 0; a loop wraps sample-exactly.
    void Add(AudioVoice& voice, float* out, int frames) const;
    // Advances the voice by `frames` output frames without producing sound.
    void Skip(AudioVoice& voice, int frames) const;
    // Clears `out` and adds every playing voice; then limits to -1..1.
    void Mix(AudioVoice* const* voices, int count, float* out, int frames) const;

    // Advances a voice by a span of time with no output at all (no device).
    static void Advance(AudioVoice& voice, double seconds);
    // Hard limit of a summed buffer to -1..1.
    static void Limit(float* samples, int count);

  private:
    int sampleRate_;
    int channels_;
};

}  // namespace engine
