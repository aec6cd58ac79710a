#include "engine/audio/clip_decoding.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/log/log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine::clip_decoding {

namespace {

bool StartsWith(std::span<const uint8_t> bytes, size_t at, const char* magic) {
    const size_t n = std::strlen(magic);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

uint64_t LittleEndian(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// One Ogg page header at `at`: its granule position, serial number and total size.
struct OggPage {
    uint64_t granule = 0;
    uint32_t serial = 0;
    size_t headerSize = 0;
    size_t size = 0;
};

constexpr size_t kPageHeader = 27;
constexpr uint64_t kNoGranule = ~uint64_t{0};

std::optional<OggPage> PageAt(std::span<const uint8_t> bytes, size_t at) {
    if (!StartsWith(bytes, at, "OggS") || bytes.size() < at + kPageHeader) return std::nullopt;
    const uint8_t* p = bytes.data() + at;
    if (p[4] != 0) return std::nullopt;  // stream structure version
    const size_t segments = p[26];
    if (bytes.size() < at + kPageHeader + segments) return std::nullopt;
    OggPage page;
    page.granule = LittleEndian(p + 6, 8);
    page.serial = static_cast<uint32_t>(LittleEndian(p + 14, 4));
    page.headerSize = kPageHeader + segments;
    page.size = page.headerSize;
    for (size_t i = 0; i < segments; ++i) page.size += p[kPageHeader + i];
    if (bytes.size() < at + page.size) return std::nullopt;
    return page;
}

}  // namespace

bool IsWav(std::span<const uint8_t> bytes) {
    return StartsWith(bytes, 0, "RIFF");
}

bool IsOgg(std::span<const uint8_t> bytes) {
    return StartsWith(bytes, 0, "OggS");
}

namespace {

// A RIFF chunk that claims more bytes than the file holds (a damaged or cut
// file) would make SDL allocate all it claims, gigabytes for a few hundred
// bytes: such claims are cut down to what is there, in a copy.
std::span<const uint8_t> BoundChunkSizes(std::span<const uint8_t> bytes,
                                         std::vector<uint8_t>& mended) {
    auto claim = [&](size_t at, size_t there) {
        if (LittleEndian(bytes.data() + at, 4) <= there) return;
        if (mended.empty()) mended.assign(bytes.begin(), bytes.end());
        for (int i = 0; i < 4; ++i) mended[at + i] = static_cast<uint8_t>(there >> (8 * i));
    };
    if (bytes.size() < 12) return bytes;
    claim(4, bytes.size() - 8);
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint64_t size = LittleEndian(bytes.data() + at + 4, 4);
        const size_t left = bytes.size() - at - 8;
        if (size > left) {
            claim(at + 4, left);
            break;
        }
        at += 8 + size + (size & 1);
    }
    return mended.empty() ? bytes : std::span<const uint8_t>(mended);
}

}  // namespace

std::optional<Decoded> DecodeWav(const std::string& name, std::span<const uint8_t> original) {
    std::vector<uint8_t> mended;
    const std::span<const uint8_t> bytes = BoundChunkSizes(original, mended);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return std::nullopt;
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        Log::Warning("Audio clip '" + name + "' couldn't be read: " + SDL_GetError());
        return std::nullopt;
    }
    if (length == 0) {
        SDL_FreeWAV(buffer);
        Log::Warning("Audio clip '" + name + "' couldn't be read: its WAV data chunk is empty");
        return std::nullopt;
    }
    Decoded out;
    out.sampleRate = wavFormat.freq;
    out.channels = std::min<int>(wavFormat.channels, 2);
    SDL_AudioCVT cvt;
    int needed = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                   AUDIO_S16SYS, static_cast<Uint8>(out.channels), wavFormat.freq);
    if (needed < 0) {
        Log::Warning("Audio clip '" + name + "' has an unsupported format: " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return std::nullopt;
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
            return std::nullopt;
        }
        outBytes = static_cast<size_t>(cvt.len_cvt);
    }
    out.samples.resize(outBytes / sizeof(int16_t));
    std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(int16_t));
    return out;
}

std::optional<Decoded> DecodeOgg(const std::string& name, std::span<const uint8_t> bytes) {
    stb_vorbis* vorbis = OpenVorbis(bytes);
    if (!vorbis) {
        Log::Warning("Audio clip '" + name + "' couldn't be read: damaged Ogg Vorbis data");
        return std::nullopt;
    }
    stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    Decoded out;
    out.sampleRate = static_cast<int>(info.sample_rate);
    out.channels = std::min(info.channels, 2);
    out.samples.resize(static_cast<size_t>(stb_vorbis_stream_length_in_samples(vorbis)) *
                       out.channels);
    // Asking for fewer channels than the stream has makes the decoder mix down.
    const int frames = stb_vorbis_get_samples_short_interleaved(
        vorbis, out.channels, out.samples.data(), static_cast<int>(out.samples.size()));
    CloseVorbis(vorbis);
    out.samples.resize(static_cast<size_t>(std::max(frames, 0)) * out.channels);
    if (out.samples.empty()) {
        Log::Warning("Audio clip '" + name + "' holds no samples");
        return std::nullopt;
    }
    return out;
}

std::optional<OggLayout> ReadOggLayout(std::span<const uint8_t> bytes) {
    // The first page holds the identification header: "\x01vorbis", version,
    // channels, sample rate.
    auto first = PageAt(bytes, 0);
    if (!first || first->size - first->headerSize < 30) return std::nullopt;
    const uint8_t* id = bytes.data() + first->headerSize;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0 || LittleEndian(id + 7, 4) != 0)
        return std::nullopt;
    OggLayout layout;
    layout.channels = std::clamp<int>(id[11], 1, 2);
    layout.sampleRate = static_cast<int>(LittleEndian(id + 12, 4));
    if (id[11] == 0 || layout.sampleRate <= 0) return std::nullopt;
    // The length is the granule position of the stream's last page that ends a packet.
    for (size_t at = bytes.size() - std::min(bytes.size(), kPageHeader);; --at) {
        auto page = PageAt(bytes, at);
        if (page && page->serial == first->serial && page->granule != kNoGranule) {
            layout.frames = static_cast<int64_t>(page->granule);
            return layout;
        }
        if (at == 0) break;
    }
    return std::nullopt;
}

Tallies& Tally() {
    static Tallies tallies;
    return tallies;
}

stb_vorbis* OpenVorbis(std::span<const uint8_t> bytes) {
    Tally().decodersOpened.fetch_add(1, std::memory_order_relaxed);
    int error = 0;
    return stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
}

void CloseVorbis(stb_vorbis* decoder) {
    if (decoder) stb_vorbis_close(decoder);
}

}  // namespace engine::clip_decoding
