#pragma once
// GPU time by pass and by draw, measured with timer queries (GL_TIME_ELAPSED)
// where the device has them: the renderer marks each part of a frame it
// draws (a camera pass's clear and each of its batches, the 2D overlay, the
// resolve and the copy to the window) and the times are summed per label.
// A report lists, for each scene, the mean GPU milliseconds a frame of each
// label, largest first. Engine internal: off unless asked for
// (WASHDAY_GPU_TIMES=1), as reading the queries back costs a little.
//
// A software rasteriser (llvmpipe) answers timer queries with the time its
// commands took to be queued, not drawn: there (or with
// WASHDAY_GPU_TIMES=finish) each part is timed on the CPU clock between two
// glFinish calls instead, which makes the frame slower but gives each part
// the rasteriser's own time.
#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GpuTimes {
  public:
    // Whether WASHDAY_GPU_TIMES asks for the times.
    static bool Requested();

    GpuTimes() = default;
    ~GpuTimes();
    GpuTimes(const GpuTimes&) = delete;
    GpuTimes& operator=(const GpuTimes&) = delete;

    // Starts a frame: reads back the queries of the frames before it.
    // False (and nothing is timed) where the device has no timer queries.
    bool BeginFrame();
    // Times what is drawn from here to the next Mark or EndFrame under
    // `label`. Timer queries do not nest, so the parts follow each other.
    void Mark(const std::string& label);
    // Closes the open part.
    void Stop();
    void EndFrame();

    // The report of what was timed since the last one, headed by `heading`
    // (a scene's name), and a fresh start. Empty when nothing was timed.
    std::string TakeReport(const std::string& heading);

    // Adds a measured part directly (tests, and devices read elsewhere).
    void Add(const std::string& label, double milliseconds);
    void CountFrame() { ++frames_; }
    // Drops the queries (the device is going away).
    void Release();

  private:
    struct Pending {
        unsigned query;
        int label;
    };
    int LabelIndex(const std::string& label);
    unsigned TakeQuery();
    void ReadBack(bool wait);

    enum class Method { None, Queries, Finish };

    Method method_ = Method::None;
    bool checked_ = false, available_ = false;
    std::chrono::steady_clock::time_point started_;
    int openLabel_ = -1;
    uint64_t generation_ = 0;
    bool open_ = false;
    std::vector<unsigned> freeQueries_;
    std::vector<Pending> pending_;
    std::vector<std::string> labels_;
    std::unordered_map<std::string, int> labelIndex_;
    std::vector<double> totals_;  // milliseconds per label since the last report
    int frames_ = 0;
};

}  // namespace engine
