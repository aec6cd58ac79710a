#pragma once
// A WAV file in memory, for the audio tests: a RIFF header, a 16-byte format
// chunk and a data chunk holding `pcm` as given.
#include <cstdint>
#include <cstring>
#include <vector>

namespace wav_bytes {

inline std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                                const std::vector<uint8_t>& pcm) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    u32(36 + uint32_t(pcm.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(uint16_t(channels * bits / 8));
    u16(bits);
    tag("data");
    u32(uint32_t(pcm.size()));
    b.insert(b.end(), pcm.begin(), pcm.end());
    return b;
}

template <class T>
std::vector<uint8_t> Bytes(const std::vector<T>& values) {
    std::vector<uint8_t> out(values.size() * sizeof(T));
    std::memcpy(out.data(), values.data(), out.size());
    return out;
}

}  // namespace wav_bytes
