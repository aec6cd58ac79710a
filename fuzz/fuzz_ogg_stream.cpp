// Ogg Vorbis bytes through the streaming path the music plays through: a
// streamed clip read a window at a time as the mixer reads it (on from the
// start, a jump, the wrap of a loop), then played again on the borrowed decoder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/clip_stream.h"
#include "engine/log/log.h"

namespace {

void Play(const std::shared_ptr<const engine::AudioClip>& clip) {
    engine::ClipStream stream(clip);
    const int64_t frames = clip->Frames();
    int64_t at = 0;
    for (int i = 0; i < 16 && at < frames; ++i) at = stream.At(at).End();
    stream.At(frames / 2);
    stream.At(frames - 1);
    stream.At(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::LockFilter(engine::LogType::Exception);
    std::shared_ptr<const engine::AudioClip> clip =
        engine::AudioClip::Stream("fuzz", std::vector<uint8_t>(data, data + size));
    if (!clip || clip->Frames() <= 0) return 0;
    Play(clip);
    Play(clip);
    return 0;
}
