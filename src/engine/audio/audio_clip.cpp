#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/clip_decoding.h"
#include "engine/core/frame_parts.h"
#include "engine/log/log.h"

namespace engine {

namespace {

int16_t ToSample(float v) {
    return static_cast<int16_t>(std::clamp(std::lround(v * 32768.0f), -32768l, 32767l));
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)) {
    body_.sampleRate = sampleRate;
    body_.channels = std::clamp(channels, 1, 2);
    body_.frames = static_cast<int64_t>(samples.size()) / body_.channels;
    body_.samples = std::move(samples);
    body_.samples.resize(static_cast<size_t>(body_.frames) * body_.channels);
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::span<const float> samples)
    : AudioClip(std::move(name), sampleRate, channels, [&] {
          std::vector<int16_t> converted(samples.size());
          std::transform(samples.begin(), samples.end(), converted.begin(), ToSample);
          return converted;
      }()) {}

AudioClip::AudioClip(LazyTag, std::string assetPath) : name_(std::move(assetPath)), lazy_(true) {}

AudioClip::~AudioClip() {
    for (clip_decoding::VorbisDecoder* decoder : idleDecoders_) clip_decoding::CloseVorbis(decoder);
}

bool AudioClip::MakeBody(Body& body, const std::string& name, std::vector<uint8_t> bytes,
                         bool streamLongOgg) {
    using namespace clip_decoding;
    if (IsOgg(bytes)) {
        auto layout = ReadOggLayout(bytes);
        if (!layout) {
            Log::Warning("Audio clip '" + name + "' couldn't be read: damaged Ogg Vorbis data");
            return false;
        }
        if (streamLongOgg && double(layout->frames) >= STREAM_MIN_SECONDS * layout->sampleRate) {
            body.sampleRate = layout->sampleRate;
            body.channels = layout->channels;
            body.frames = layout->frames;
            body.encoded = std::move(bytes);
            return true;
        }
    } else if (!IsWav(bytes)) {
        Log::Warning("Audio clip '" + name + "' is neither WAV nor Ogg Vorbis");
        return false;
    }
    auto decoded = IsWav(bytes) ? DecodeWav(name, bytes) : DecodeOgg(name, bytes);
    if (!decoded) return false;
    Tally().wholeDecodes.fetch_add(1, std::memory_order_relaxed);
    body.sampleRate = decoded->sampleRate;
    body.channels = decoded->channels;
    body.frames = static_cast<int64_t>(decoded->samples.size()) / decoded->channels;
    body.samples = std::move(decoded->samples);
    return true;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const uint8_t> bytes) {
    Body body;
    if (!MakeBody(body, name, std::vector<uint8_t>(bytes.begin(), bytes.end()), false))
        return nullptr;
    return std::make_shared<AudioClip>(std::move(name), body.sampleRate, body.channels,
                                       std::move(body.samples));
}

std::shared_ptr<AudioClip> AudioClip::Stream(std::string name, std::vector<uint8_t> oggBytes) {
    auto layout = clip_decoding::ReadOggLayout(oggBytes);
    if (!layout) {
        Log::Warning("Audio clip '" + name + "' can't be streamed: not Ogg Vorbis data");
        return nullptr;
    }
    if (layout->frames == 0) {
        Log::Warning("Audio clip '" + name + "' holds no samples");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::move(name), layout->sampleRate, layout->channels,
                                            std::vector<int16_t>{});
    clip->body_.frames = layout->frames;
    clip->body_.encoded = std::move(oggBytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromAsset(std::string_view assetPath) {
    if (!Assets::Exists(assetPath)) {
        Log::Warning("Audio clip '" + std::string(assetPath) + "' not found");
        return nullptr;
    }
    return std::make_shared<AudioClip>(LazyTag{}, std::string(assetPath));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view assetPath) {
    return AudioClipCache::Shared().Get(assetPath);
}

void AudioClip::LoadFromAsset() const {
    FramePart part("sound load");
    auto bytes = Assets::LoadBytes(name_);
    if (!bytes) return;  // the store has warned; the clip stays empty
    clip_decoding::Tally().filesRead.fetch_add(1, std::memory_order_relaxed);
    Body body;
    if (MakeBody(body, name_, std::move(*bytes), true)) body_ = std::move(body);
}

const AudioClip::Body& AudioClip::Loaded() const {
    if (lazy_)
        std::call_once(loadOnce_, [this] {
            LoadFromAsset();
            loaded_.store(true, std::memory_order_release);
        });
    return body_;
}

bool AudioClip::IsLoaded() const {
    return !lazy_ || loaded_.load(std::memory_order_acquire);
}

int AudioClip::SampleRate() const {
    return Loaded().sampleRate;
}
int AudioClip::Channels() const {
    return Loaded().channels;
}
int64_t AudioClip::Frames() const {
    return Loaded().frames;
}
double AudioClip::Length() const {
    const Body& b = Loaded();
    return b.sampleRate > 0 ? double(b.frames) / b.sampleRate : 0.0;
}
bool AudioClip::IsStreamed() const {
    return !Loaded().encoded.empty();
}
std::span<const int16_t> AudioClip::Samples() const {
    return Loaded().samples;
}
size_t AudioClip::MemoryBytes() const {
    if (!IsLoaded()) return 0;
    return body_.samples.size() * sizeof(int16_t) + body_.encoded.size();
}

clip_decoding::VorbisDecoder* AudioClip::TakeDecoder() const {
    {
        std::lock_guard lock(decoderMutex_);
        if (!idleDecoders_.empty()) {
            clip_decoding::VorbisDecoder* decoder = idleDecoders_.back();
            idleDecoders_.pop_back();
            return decoder;
        }
    }
    return clip_decoding::OpenVorbis(Loaded().encoded);
}

void AudioClip::GiveBackDecoder(clip_decoding::VorbisDecoder* decoder) const {
    if (!decoder) return;
    std::lock_guard lock(decoderMutex_);
    idleDecoders_.push_back(decoder);
}

AudioDecodeCounts AudioClip::DecodeCounts() {
    const auto& t = clip_decoding::Tally();
    return {t.filesRead.load(), t.wholeDecodes.load(), t.decodersOpened.load(),
            t.chunksDecoded.load()};
}

}  // namespace engine
