#pragma once
// Sound data, one or two channels at the clip's own sample rate. A clip is
// either resident (decoded whole, 16-bit interleaved samples in memory) or
// streamed (the Ogg Vorbis file kept encoded in memory and decoded a small
// chunk at a time while it plays, see ClipStream).
//
// A clip loaded from the asset store is lazy: loading it only notes its path.
// The file is read the first time anything asks about the sound (its length
// when it is played, its samples when it is mixed), so the game's start-up
// reads and decodes no sound. Ogg files longer than STREAM_MIN_SECONDS stream;
// anything shorter, and every WAV, is decoded whole on first use.
//
// Clips are shared and never change once loaded; sources, voices and streams
// hold them through shared pointers, so dropping a clip from a container never
// pulls the data from under a sound that plays.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace clip_decoding {
struct VorbisDecoder;
}

// Counts of sound work done in this process (every clip), for tests and tools.
struct AudioDecodeCounts {
    uint64_t filesRead = 0;       // clip files read from the asset store
    uint64_t wholeDecodes = 0;    // clips decoded whole into memory
    uint64_t decodersOpened = 0;  // Vorbis decoders set up (streams and whole decodes)
    uint64_t chunksDecoded = 0;   // stream chunks decoded while playing
};

class AudioClip {
  public:
    static constexpr double STREAM_MIN_SECONDS = 8.0;

    // A resident clip from samples: frames × channels values; channels is 1 or 2.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
    // Float samples (-1..1) are stored 16-bit.
    AudioClip(std::string name, int sampleRate, int channels, std::span<const float> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decodes a WAV (any PCM or float layout SDL reads) or an Ogg Vorbis file
    // held in memory, whole. More than two channels are mixed down to stereo.
    // Nothing (and a warning) when the data is neither or is damaged.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const uint8_t> bytes);
    // A streamed clip over an Ogg Vorbis file, however short; nothing (and a
    // warning) when the data is not Ogg Vorbis.
    static std::shared_ptr<AudioClip> Stream(std::string name, std::vector<uint8_t> oggBytes);
    // A lazy clip of the asset store ("Sound/SE_001"), read on first use. Nothing
    // (and a warning) when no such asset exists. Not cached: see Load.
    static std::shared_ptr<AudioClip> FromAsset(std::string_view assetPath);
    // The asset's clip from the shared AudioClipCache: the same clip, decoded
    // at most once, for every caller and across scene loads.
    static std::shared_ptr<AudioClip> Load(std::string_view assetPath);

    const std::string& Name() const { return name_; }
    // Whether the file of a lazy clip has been read (always true for others).
    bool IsLoaded() const;

    // Each of these reads a lazy clip's file first. A clip whose file turned
    // out damaged is empty (no frames) and plays as silence.
    int SampleRate() const;
    int Channels() const;
    int64_t Frames() const;
    double Length() const;  // seconds
    bool IsStreamed() const;
    // A resident clip's samples (frames × channels); empty for a streamed one.
    std::span<const int16_t> Samples() const;
    // Memory held: decoded samples, or the encoded file of a streamed clip.
    size_t MemoryBytes() const;

    static AudioDecodeCounts DecodeCounts();

  private:
    struct LazyTag {};

  public:
    AudioClip(LazyTag, std::string assetPath);  // FromAsset's, public for make_shared

  private:
    friend class ClipStream;
    struct Body {
        int sampleRate = 0;
        int channels = 1;
        int64_t frames = 0;
        std::vector<int16_t> samples;  // resident
        std::vector<uint8_t> encoded;  // streamed
    };
    const Body& Loaded() const;
    void LoadFromAsset() const;
    static bool MakeBody(Body& body, const std::string& name, std::vector<uint8_t> bytes,
                         bool streamLongOgg);

    // Streams borrow a decoder and give it back, so that a restart or the next
    // play reuses its set-up (the codebooks) instead of parsing it again.
    clip_decoding::VorbisDecoder* TakeDecoder() const;
    void GiveBackDecoder(clip_decoding::VorbisDecoder* decoder) const;

    std::string name_;
    bool lazy_ = false;
    mutable std::once_flag loadOnce_;
    mutable std::atomic<bool> loaded_{false};
    mutable Body body_;
    mutable std::mutex decoderMutex_;
    mutable std::vector<clip_decoding::VorbisDecoder*> idleDecoders_;
};

}  // namespace engine
