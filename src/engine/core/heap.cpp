#include "engine/core/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    // A fixed threshold also turns off the library's raising of it.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(LARGE_BLOCK_BYTES));
#endif
}

void ReturnFreedPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
