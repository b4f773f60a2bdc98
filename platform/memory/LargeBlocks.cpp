#include "platform/memory/LargeBlocks.h"

#include <malloc.h>

namespace {

// Above a 4:2:0 picture's chroma plane of standard definition, below any 720p plane.
constexpr int kLargeBlockBytes = 256 * 1024;

}  // namespace

void KeepLargeBlocksOutOfTheHeap()
{
    // A fixed threshold also turns the dynamic adjustment off.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}
