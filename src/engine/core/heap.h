#pragma once
// The allocator's hold on freed memory. Pictures, their mip levels and sound
// buffers are large blocks that live for a scene or less; by default the C
// library keeps freed memory for reuse (and, after the first large block is
// freed, stops giving large blocks pages of their own), so a scene's
// decoded pictures stay resident long after they went to the GPU.
#include <cstddef>

namespace engine {

// Blocks of LARGE_BLOCK_BYTES or more get pages of their own that go back to
// the system when freed. Called once as the world is made; idempotent.
void KeepLargeBlocksApart();
constexpr size_t LARGE_BLOCK_BYTES = size_t{256} << 10;

// Hands freed pages the allocator still holds back to the system (every
// thread's heap); a scene load calls it once the old scene is gone.
void ReturnFreedPages();

}  // namespace engine
