#pragma once
// Loudness measurement and levelling of the generated sounds, and the WAV
// writer. Loudness is K-weighted (the broadcast loudness weighting), measured
// as the clip sounds when played: a mono clip plays on both speakers.
#include <filesystem>
#include <string>

#include "synth.h"

namespace soundgen {

struct Loudness {
    float integrated = -70;    // gated loudness over the whole clip, LUFS
    float maxMomentary = -70;  // loudest 400 ms window, LUFS
    float peak = 0;            // sample peak, linear
};

Loudness Measure(const Buffer& buffer);

// Scales the buffer so that its loudness (integrated for music, loudest
// moment for effects) reaches `targetLufs`, never letting a peak pass
// `ceiling`. Returns the loudness after levelling.
Loudness Level(Buffer& buffer, float targetLufs, bool useIntegrated, float ceiling);

// 16-bit PCM WAV with triangular dither. False (and a message) on failure.
bool WriteWav(const std::filesystem::path& path, const Buffer& buffer);

}  // namespace soundgen
