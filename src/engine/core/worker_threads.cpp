#include "engine/core/worker_threads.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/threading.h>
#endif

namespace engine {

bool WorkerThreadsAvailable() {
#if defined(__EMSCRIPTEN__)
    // A build without threads answers 0; one with threads answers whether the
    // page could share its memory with workers.
    return emscripten_has_threading_support() != 0;
#else
    return true;
#endif
}

}  // namespace engine
