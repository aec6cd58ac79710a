/*
 * Times parts of a frame and adds the milliseconds up per label, by timer query or by CPU clock
 * between glFinish calls. BeginFrame picks the method once per device and collects the previous
 * results; Mark closes the open part and starts the next, and EndFrame closes the last and counts
 * the frame. Query results wait in pending_ until ReadBack adds them to totals_, while the
 * glFinish method adds to totals_ at once in Stop. TakeReport turns the totals into means per
 * frame and zeroes them.
 */
#include "engine/render/gpu_times.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/gl_api.h"
#include "engine/render/gl_device.h"

namespace engine {

namespace {

constexpr GLenum TIME_ELAPSED = 0x88BF;  // GL_TIME_ELAPSED(_EXT)

// Compares whole names, since one extension's name can be the start of another's, as with the two
// asked for below.
bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

// Desktop GL 3.3 has timer queries in its core; GLES and WebGL 2 have them
// through an extension the device may not offer.
bool DeviceHasTimerQueries(const GlDevice& d) {
    if (!d.IsGles()) return true;
    return HasExtension("GL_EXT_disjoint_timer_query_webgl2") ||
           HasExtension("GL_EXT_disjoint_timer_query");
}

}  // namespace

// Unset, empty or starting with '0' means off; any other value, "finish" included, means on.
bool GpuTimes::Requested() {
    const char* v = std::getenv("WASHDAY_GPU_TIMES");
    return v && *v && *v != '0';
}

GpuTimes::~GpuTimes() {
    Release();
}

// Query names are deleted only while the device that made them is current; otherwise they are just
// forgotten, as the same numbers could belong to another device's queries. Clearing checked_ makes
// the next BeginFrame choose the method afresh.
void GpuTimes::Release() {
    if (GlDevice::CurrentGeneration() == generation_ && GlDevice::Current()) {
        for (const Pending& p : pending_) freeQueries_.push_back(p.query);
        if (!freeQueries_.empty())
            glDeleteQueries(static_cast<GLsizei>(freeQueries_.size()), freeQueries_.data());
    }
    freeQueries_.clear();
    pending_.clear();
    open_ = false;
    checked_ = false;
}

bool GpuTimes::BeginFrame() {
    GlDevice* d = GlDevice::Current();
    if (!d) return false;
    if (!checked_ || generation_ != d->Generation()) {
        // A new device: the old queries' names mean nothing on it.
        freeQueries_.clear();
        pending_.clear();
        open_ = false;
        generation_ = d->Generation();
        const char* v = std::getenv("WASHDAY_GPU_TIMES");
        const bool software = d->RendererString().find("llvmpipe") != std::string::npos ||
                              d->RendererString().find("softpipe") != std::string::npos;
        if ((v && std::strcmp(v, "finish") == 0) || software)
            method_ = Method::Finish;
        else
            method_ = DeviceHasTimerQueries(*d) ? Method::Queries : Method::None;
        available_ = method_ != Method::None;
        checked_ = true;
    }
    if (!available_) return false;
    // Waits for each result still pending, so the CPU may stall here until the GPU has finished
    // the earlier frame.
    ReadBack(true);
    return true;
}

int GpuTimes::LabelIndex(const std::string& label) {
    // The index is the size before the push, so labels_ and totals_ must grow together: with two
    // labels known, a new one gets index 2 and both vectors then reach size 3.
    auto [it, added] = labelIndex_.try_emplace(label, static_cast<int>(labels_.size()));
    if (added) {
        labels_.push_back(label);
        totals_.push_back(0.0);
    }
    return it->second;
}

// Reuses a query whose result has been read before generating a new one; those in pending_ still
// hold unread times.
unsigned GpuTimes::TakeQuery() {
    if (freeQueries_.empty()) {
        GLuint q = 0;
        glGenQueries(1, &q);
        return q;
    }
    unsigned q = freeQueries_.back();
    freeQueries_.pop_back();
    return q;
}

void GpuTimes::Mark(const std::string& label) {
    if (!available_) return;
    // Only one GL_TIME_ELAPSED query may be active at a time, so the open part must end before the
    // next begins.
    Stop();
    if (method_ == Method::Finish) {
        glFinish();  // what came before is drawn, so it is not counted here
        openLabel_ = LabelIndex(label);
        started_ = std::chrono::steady_clock::now();
        open_ = true;
        return;
    }
    const unsigned q = TakeQuery();
    glBeginQuery(TIME_ELAPSED, q);
    pending_.push_back({q, LabelIndex(label)});
    open_ = true;
}

void GpuTimes::Stop() {
    if (!open_) return;
    // Cleared first, so a second Stop, such as EndFrame's after an explicit one, does nothing.
    open_ = false;
    if (method_ == Method::Finish) {
        // Waits until the part's commands are done, so that the clock covers their execution and
        // not just their queueing.
        glFinish();
        const std::chrono::duration<double, std::milli> ms =
            std::chrono::steady_clock::now() - started_;
        totals_[static_cast<size_t>(openLabel_)] += ms.count();
        return;
    }
    glEndQuery(TIME_ELAPSED);
}

void GpuTimes::EndFrame() {
    if (!available_) return;
    Stop();
    ++frames_;
}

// Reads in the order the queries were issued. Without `wait` it stops at the first unfinished one
// and keeps the rest pending.
void GpuTimes::ReadBack(bool wait) {
    size_t done = 0;
    for (; done < pending_.size(); ++done) {
        const Pending& p = pending_[done];
        GLuint ready = 0;
        if (!wait) {
            glGetQueryObjectuiv(p.query, GL_QUERY_RESULT_AVAILABLE, &ready);
            if (!ready) break;
        }
        GLuint ns = 0;
        glGetQueryObjectuiv(p.query, GL_QUERY_RESULT, &ns);
        // Nanoseconds to milliseconds: 2,500,000 adds 2.5.
        totals_[static_cast<size_t>(p.label)] += ns / 1.0e6;
        freeQueries_.push_back(p.query);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
}

void GpuTimes::Add(const std::string& label, double milliseconds) {
    totals_[static_cast<size_t>(LabelIndex(label))] += milliseconds;
}

std::string GpuTimes::TakeReport(const std::string& heading) {
    // Brings in the last frame's queries, which no later BeginFrame has read yet.
    if (available_ && GlDevice::Current() && GlDevice::CurrentGeneration() == generation_)
        ReadBack(true);
    std::string out;
    // Times passed to Add show up only if a frame was counted too; without one the report is
    // empty, yet the totals are still cleared.
    if (frames_ > 0) {
        std::vector<size_t> order;
        double sum = 0.0;
        for (size_t i = 0; i < totals_.size(); ++i)
            if (totals_[i] > 0.0) {
                order.push_back(i);
                sum += totals_[i];
            }
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return totals_[a] > totals_[b]; });
        char line[256];
        // With totals of 6 and 2 ms over two frames, this prints 4.00 ms a frame, then 3.000 ms at
        // 75.0 % and 1.000 ms at 25.0 %.
        std::snprintf(line, sizeof(line), "gpu-times %s: frames %d, total %.2f ms a frame (%s)\n",
                      heading.c_str(), frames_, sum / frames_,
                      method_ == Method::Finish ? "between glFinish calls" : "timer queries");
        out += line;
        for (size_t i : order) {
            std::snprintf(line, sizeof(line), "  %-44s %7.3f ms %5.1f %%\n", labels_[i].c_str(),
                          totals_[i] / frames_, 100.0 * totals_[i] / sum);
            out += line;
        }
    }
    // Zeroed rather than emptied, because labelIndex_ keeps its indices into this vector across
    // reports.
    std::fill(totals_.begin(), totals_.end(), 0.0);
    frames_ = 0;
    return out;
}

}  // namespace engine
