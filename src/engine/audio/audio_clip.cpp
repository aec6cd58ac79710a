#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/assets/assets.h"
#include "engine/log/log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(std::clamp(channels, 1, 2)),
      frames_(static_cast<int64_t>(samples.size()) / channels_),
      samples_(std::move(samples)) {
    samples_.resize(static_cast<size_t>(frames_) * channels_);
}

namespace {

bool StartsWith(std::span<const uint8_t> bytes, const char* magic) {
    size_t n = std::strlen(magic);
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

std::shared_ptr<AudioClip> DecodeWav(std::string name, std::span<const uint8_t> bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        Log::Warning("Audio clip '" + name + "' couldn't be read: " + SDL_GetError());
        return nullptr;
    }
    const int channels = std::min<int>(wavFormat.channels, 2);
    SDL_AudioCVT cvt;
    int needed = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                   AUDIO_F32SYS, static_cast<Uint8>(channels), wavFormat.freq);
    if (needed < 0) {
        Log::Warning("Audio clip '" + name + "' has an unsupported format: " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    std::vector<uint8_t> work(static_cast<size_t>(length) * std::max(cvt.len_mult, 1));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    size_t outBytes = length;
    if (needed > 0) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("Audio clip '" + name + "' couldn't be converted: " + SDL_GetError());
            return nullptr;
        }
        outBytes = static_cast<size_t>(cvt.len_cvt);
    }
    std::vector<float> samples(outBytes / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return std::make_shared<AudioClip>(std::move(name), wavFormat.freq, channels,
                                       std::move(samples));
}

std::shared_ptr<AudioClip> DecodeOgg(std::string name, std::span<const uint8_t> bytes) {
    int error = 0;
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!vorbis) {
        Log::Warning("Audio clip '" + name + "' couldn't be read: damaged Ogg Vorbis data");
        return nullptr;
    }
    stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const int channels = std::min(info.channels, 2);
    std::vector<float> samples;
    samples.reserve(static_cast<size_t>(stb_vorbis_stream_length_in_samples(vorbis)) * channels);
    std::vector<float> chunk(4096 * channels);
    for (;;) {
        // Asking for fewer channels than the stream has makes the decoder mix down.
        int frames = stb_vorbis_get_samples_float_interleaved(vorbis, channels, chunk.data(),
                                                              static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * channels);
    }
    stb_vorbis_close(vorbis);
    if (samples.empty()) {
        Log::Warning("Audio clip '" + name + "' holds no samples");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), static_cast<int>(info.sample_rate),
                                       channels, std::move(samples));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const uint8_t> bytes) {
    if (StartsWith(bytes, "RIFF")) return DecodeWav(std::move(name), bytes);
    if (StartsWith(bytes, "OggS")) return DecodeOgg(std::move(name), bytes);
    Log::Warning("Audio clip '" + name + "' is neither WAV nor Ogg Vorbis");
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view assetPath) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::weak_ptr<AudioClip>> loaded;
    std::string key(assetPath);
    {
        std::lock_guard lock(mutex);
        if (auto it = loaded.find(key); it != loaded.end())
            if (auto clip = it->second.lock()) return clip;
    }
    auto bytes = Assets::LoadBytes(assetPath);
    if (!bytes) return nullptr;
    auto clip = Decode(key, *bytes);
    if (!clip) return nullptr;
    std::lock_guard lock(mutex);
    // Another thread may have loaded it meanwhile; keep one copy.
    auto& slot = loaded[key];
    if (auto existing = slot.lock()) return existing;
    slot = clip;
    return clip;
}

}  // namespace engine
