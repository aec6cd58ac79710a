#pragma once
// Ogg Vorbis writer of the sound generator (libvorbis). The game decodes the
// files with libvorbisfile; every file comes out the same on every build: the
// stream serial number is fixed and the encoder draws no randomness.
#include <filesystem>

#include "synth.h"

namespace soundgen {

// Variable bit rate at `quality` (-0.1 .. 1.0, libvorbis' scale; 0.4 is about
// 128 kbit/s for stereo at 48 kHz). False (and a message) on failure.
bool WriteOgg(const std::filesystem::path& path, const Buffer& buffer, int sampleRate,
              float quality);

}  // namespace soundgen
