#pragma once
// The audio tests' input files, written at build time through the same Ogg
// Vorbis encoder as the game's music (no binary test data is kept in git).
#include <filesystem>

namespace soundgen {

// tone_440_660.ogg: 0.25 s at 44.1 kHz, 440 Hz left and 660 Hz right.
// sweep_48k.ogg: 3 s stereo at 48 kHz, a rising sweep that never rests at
// silence, with the sides apart (what streaming and loop tests compare).
bool WriteTestClips(const std::filesystem::path& dir);

}  // namespace soundgen
