// Sound file bytes decoded whole: WAV through SDL, Ogg Vorbis through libvorbisfile.
#include <cstddef>
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::LockFilter(engine::LogType::Exception);
    engine::AudioClip::Decode("fuzz", std::span<const uint8_t>(data, size));
    return 0;
}
