#pragma once
// The audio file formats the engine reads, for the clip and stream code only:
// WAV through SDL, Ogg Vorbis through stb_vorbis. Samples come out 16-bit,
// interleaved, at most two channels (more are mixed down to stereo).
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct stb_vorbis;

namespace engine::clip_decoding {

struct Decoded {
    int sampleRate = 0;
    int channels = 1;
    std::vector<int16_t> samples;
};

// What an Ogg Vorbis file holds, read from its first and last pages alone:
// nothing is decoded.
struct OggLayout {
    int sampleRate = 0;
    int channels = 1;  // as played: at most 2
    int64_t frames = 0;
};

bool IsWav(std::span<const uint8_t> bytes);
bool IsOgg(std::span<const uint8_t> bytes);

// Whole decodes; nothing (and a warning naming `name`) when the data is damaged.
std::optional<Decoded> DecodeWav(const std::string& name, std::span<const uint8_t> bytes);
std::optional<Decoded> DecodeOgg(const std::string& name, std::span<const uint8_t> bytes);

// Sample rate, channels and length of an Ogg Vorbis stream; nothing when the
// pages are not those of a Vorbis stream.
std::optional<OggLayout> ReadOggLayout(std::span<const uint8_t> bytes);

// A Vorbis decoder over bytes that outlive it; null when they are damaged.
stb_vorbis* OpenVorbis(std::span<const uint8_t> bytes);
void CloseVorbis(stb_vorbis* decoder);

// The process-wide tallies behind AudioClip::DecodeCounts.
struct Tallies {
    std::atomic<uint64_t> filesRead{0};
    std::atomic<uint64_t> wholeDecodes{0};
    std::atomic<uint64_t> decodersOpened{0};
    std::atomic<uint64_t> chunksDecoded{0};
};
Tallies& Tally();

}  // namespace engine::clip_decoding
