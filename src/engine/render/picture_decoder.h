#pragma once
// Reads and decodes picture files, with their mip chain, on a few background
// threads that run at a lower priority than the game's own, so that decoding
// a new scene's pictures never takes the CPU from its frames. A picture that
// is needed before its turn came is decoded by the thread that needs it.
// Where the build has no threads (a browser page that is not cross-origin
// isolated), queued pictures wait for DecodeQueued, which the renderer calls
// once a frame, so that a scene's new pictures decode over several frames.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/image.h"

namespace engine {

struct DecodedPicture {
    std::optional<Image> image;   // empty when the file could not be decoded
    std::vector<Image> mipChain;  // levels 1.. down to 1 × 1 (empty when not asked for)
};

// On the calling thread.
DecodedPicture DecodePicture(const std::filesystem::path& file, bool withMipChain);

// A decode queued for the background threads.
class PictureJob {
  public:
    // Queues the decode of `file` (with its mip chain).
    static std::shared_ptr<PictureJob> Start(std::filesystem::path file);
    // The result: waits while a background thread is on it, decodes here when
    // none has started yet.
    DecodedPicture Take();
    // True once the result is ready (Take would not wait).
    bool IsDone() const;
    // Without background threads: decodes queued pictures here, oldest first,
    // while the next is likely to end within budgetMs (judged by the longest
    // decode so far; at least one picture when any is queued). With them,
    // does nothing.
    static void DecodeQueued(double budgetMs);

    struct State;  // shared with the background threads
    explicit PictureJob(std::shared_ptr<State> state) : state_(std::move(state)) {}

  private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
