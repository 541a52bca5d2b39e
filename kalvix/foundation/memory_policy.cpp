#include "kalvix/foundation/memory_policy.h"

#include <malloc.h>

namespace {
// Blocks below this size come from the heap, whose freed memory is reused;
// this is the largest threshold the C library takes on 64-bit systems.
constexpr int kHeapBlockLimit = 32 * 1024 * 1024;
// Free memory at the top of the heap is given back to the system only above
// this much.
constexpr int kKeptFreeMemory = 512 * 1024 * 1024;
}

int KeepFreedMemory()
{
#if defined(__GLIBC__)
    const int trim = mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
    const int mmap = mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
    // Blocks above that limit (a run file's bytes) come from the heap too.
    const int mapped = mallopt(M_MMAP_MAX, 0);
    return trim == 1 && mmap == 1 && mapped == 1 ? 1 : 0;
#else
    return 0;
#endif
}
