#pragma once
// Decoded sound data: 32-bit float samples, interleaved, one or two channels,
// at the clip's own sample rate. Clips are shared and immutable once made;
// a source and the mixer hold them through shared pointers, so dropping a clip
// from a container never pulls the samples from under a sound that plays.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // `samples` holds frames × channels values; channels is 1 or 2.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    int64_t Frames() const { return frames_; }
    // Duration in seconds.
    double Length() const { return sampleRate_ > 0 ? double(frames_) / sampleRate_ : 0.0; }
    const float* Data() const { return samples_.data(); }
    const std::vector<float>& Samples() const { return samples_; }

    // Decodes a WAV (any PCM or float layout SDL reads) or an Ogg Vorbis file
    // held in memory. More than two channels are mixed down to stereo.
    // Nothing (and a warning) when the data is neither or is damaged.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const uint8_t> bytes);

    // Loads a clip from the asset store by its name ("Sound/SE_001"). Clips
    // in use are shared: loading a name again returns the same clip while
    // anything still holds it.
    static std::shared_ptr<AudioClip> Load(std::string_view assetPath);

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    int64_t frames_;
    std::vector<float> samples_;
};

}  // namespace engine
