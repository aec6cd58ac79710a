#pragma once
// The audio file formats the engine reads, for the clip and stream code only:
// WAV through SDL, Ogg Vorbis through the reference decoder (libvorbisfile).
// Samples come out 16-bit, interleaved, at most two channels (more are mixed
// down to stereo). Every file is untrusted: a length a file states is checked
// against what its bytes can hold before anything is sized by it.
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::clip_decoding {

struct VorbisDecoder;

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
// pages are not those of a Vorbis stream or claim more frames than so many
// bytes can hold.
std::optional<OggLayout> ReadOggLayout(std::span<const uint8_t> bytes);

// A Vorbis decoder over bytes that outlive it; null when they are damaged.
VorbisDecoder* OpenVorbis(std::span<const uint8_t> bytes);
void CloseVorbis(VorbisDecoder* decoder);
// Up to `frames` frames from where the decoder stands, `channels` (1 or 2)
// interleaved; fewer at the end of the data or where it is damaged.
int64_t ReadVorbis(VorbisDecoder* decoder, int16_t* out, int64_t frames, int channels);
// Moves the decoder to `frame` exactly; false when the data doesn't reach it.
bool SeekVorbis(VorbisDecoder* decoder, int64_t frame);
// Whether the data turned out too damaged to decode on: reads and seeks give
// nothing from then on.
bool IsBroken(const VorbisDecoder* decoder);

// The process-wide tallies behind AudioClip::DecodeCounts.
struct Tallies {
    std::atomic<uint64_t> filesRead{0};
    std::atomic<uint64_t> wholeDecodes{0};
    std::atomic<uint64_t> decodersOpened{0};
    std::atomic<uint64_t> chunksDecoded{0};
};
Tallies& Tally();

}  // namespace engine::clip_decoding
