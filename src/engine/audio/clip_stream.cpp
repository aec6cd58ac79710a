#include "engine/audio/clip_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/audio/clip_decoding.h"
#include "engine/log/log.h"

namespace engine {

ClipStream::ClipStream(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {
    if (!clip_->IsStreamed()) return;
    decoder_ = clip_->TakeDecoder();
    if (!decoder_)
        Log::Warning("Audio clip '" + clip_->Name() + "' can't be decoded; it stays silent");
    // A borrowed decoder may stand anywhere: the first read seeks.
    decoderAt_ = -1;
    buffer_.resize(static_cast<size_t>(CHUNK_FRAMES) * clip_->Channels());
}

ClipStream::~ClipStream() {
    clip_->GiveBackDecoder(decoder_);
}

ClipWindow ClipStream::At(int64_t frame) {
    if (!clip_->IsStreamed()) {
        auto samples = clip_->Samples();
        return {samples.data(), 0, clip_->Frames()};
    }
    const int64_t total = clip_->Frames();
    const int64_t end = first_ + count_;
    const bool inside = frame >= first_ && frame < end;
    const bool nextInside = frame + 1 < end || end >= total;
    if (!(inside && nextInside)) Refill(frame);
    return {buffer_.data(), first_, count_};
}

void ClipStream::Refill(int64_t frame) {
    const int channels = clip_->Channels();
    const int64_t total = clip_->Frames();
    // Reading on: keep what is still wanted (at most the last frame) and decode after it.
    int64_t keep = 0;
    const int64_t end = first_ + count_;
    if (count_ > 0 && frame >= first_ && frame < end && decoderAt_ == end) keep = end - frame;
    if (keep > 0) {
        std::memmove(buffer_.data(), buffer_.data() + (frame - first_) * channels,
                     static_cast<size_t>(keep) * channels * sizeof(int16_t));
    } else if (decoderAt_ != frame && decoder_) {
        // A frame the data doesn't reach decodes nothing: silence, below.
        decoderAt_ = clip_decoding::SeekVorbis(decoder_, frame) ? frame : -1;
    }
    first_ = frame;
    const int64_t want = std::min<int64_t>(CHUNK_FRAMES, total - frame);
    int64_t got = keep;
    if (decoder_ && got < want && (keep > 0 || decoderAt_ == frame)) {
        got += clip_decoding::ReadVorbis(decoder_, buffer_.data() + got * channels, want - got,
                                         channels);
        clip_decoding::Tally().chunksDecoded.fetch_add(1, std::memory_order_relaxed);
        decoderAt_ = frame + got;
    }
    if (decoder_ && !warned_ && clip_decoding::IsBroken(decoder_)) {
        warned_ = true;
        Log::Warning("Audio clip '" + clip_->Name() + "' is damaged; it is silent from " +
                     std::to_string(frame / std::max(clip_->SampleRate(), 1)) + " s on");
    }
    // A file shorter than its pages claim plays silence to its stated end.
    if (got < want) {
        std::fill(buffer_.begin() + got * channels, buffer_.begin() + want * channels, int16_t{0});
        decoderAt_ = -1;
    }
    count_ = want;
}

}  // namespace engine
