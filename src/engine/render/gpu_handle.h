#pragma once
// A GL object name tagged with the graphics device it was made on. Names from a
// device that has gone (its context destroyed) read as empty, so CPU-side
// objects can outlive a window or a test's context safely.
#include <cstdint>

namespace engine {

struct GpuHandle {
    unsigned id = 0;
    uint64_t device = 0;  // generation of the device that made it

    bool IsLive() const;  // made on the current device
    void Reset() { *this = {}; }
};

}  // namespace engine
