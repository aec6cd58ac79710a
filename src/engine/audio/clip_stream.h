#pragma once
// Reads a clip a window of frames at a time, for the mixer. For a resident
// clip the window is the whole clip; for a streamed one it is a small buffer
// that a Vorbis decoder fills, one chunk at a time, as playback moves on.
// Reading on from where the last window ended only decodes; any other frame
// (a jump, a restart, the wrap of a loop) seeks the decoder first, so every
// position gives exactly the samples a whole decode gives.
//
// A voice owns its stream (a fade-out tail copied from a voice shares it); the
// decoder is borrowed from the clip and handed back when the stream goes, so
// playing the clip again reuses its set-up.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// Frames [first, first + count) of a clip, interleaved 16-bit.
struct ClipWindow {
    const int16_t* data = nullptr;
    int64_t first = 0;
    int64_t count = 0;
    int64_t End() const { return first + count; }
    const int16_t* Frame(int64_t frame, int channels) const {
        return data + (frame - first) * channels;
    }
};

class ClipStream {
  public:
    static constexpr int CHUNK_FRAMES = 2048;

    explicit ClipStream(std::shared_ptr<const AudioClip> clip);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    // A window holding `frame` and, unless `frame` is the clip's last, the one
    // after it (what interpolation needs). `frame` must lie inside the clip.
    // The window stays valid until the next call.
    ClipWindow At(int64_t frame);

    const AudioClip& Clip() const { return *clip_; }

  private:
    void Refill(int64_t frame);

    std::shared_ptr<const AudioClip> clip_;
    clip_decoding::VorbisDecoder* decoder_ =
        nullptr;             // null for a resident clip or a file that won't decode
    int64_t decoderAt_ = 0;  // the frame the decoder gives next
    bool warned_ = false;    // that the file is damaged
    std::vector<int16_t> buffer_;
    int64_t first_ = 0;
    int64_t count_ = 0;
};

}  // namespace engine
