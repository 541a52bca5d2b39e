#include "kalvix/foundation/memory_policy.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {
// Blocks below this size come from the heap, whose freed memory is reused;
// this is the largest threshold the C library takes on 64-bit systems.
constexpr int kHeapBlockLimit = 32 * 1024 * 1024;
// Free memory at the top of the heap is given back to the system only above
// this much (and never out of the huge-page stretch below).
constexpr int kKeptFreeMemory = 512 * 1024 * 1024;
// The stretch of address space the heap takes at once, on transparent huge
// pages: only what is touched becomes resident, 2 MB at a time.
constexpr std::size_t kHugePageHeap = std::size_t{1} << 30;
constexpr std::uintptr_t kHugePageSize = std::uintptr_t{2} << 20;
// What a trim leaves free at the top of the heap: the huge-page stretch once
// it is taken.
std::size_t g_keptTop = 0;
// The C library's own top pad, for a heap left on ordinary pages.
constexpr int kDefaultTopPad = 128 * 1024;

// The heap grows by kHugePageHeap once, and that stretch is advised for huge
// pages. Fresh memory is then faulted in 2 MB at a time instead of 4 KB:
// reading a run's values, copying them and the calculations' traces no longer
// pay a fault per 4 KB (on virtual machines several microseconds each).
// Growth past the stretch takes ordinary pages.
int PutHeapOnHugePages()
{
#if defined(MADV_HUGEPAGE)
    void* const before = sbrk(0);
    if (mallopt(M_TOP_PAD, static_cast<int>(kHugePageHeap)) != 1)
        return 0;
    // A block larger than all the heap's free memory makes it grow by the
    // block and the pad; freed, it is the top of the heap for the next blocks
    // (nothing of it is touched).
    // Held in a volatile: a compiler may drop a block that is freed unused.
    void* volatile block = std::malloc(mallinfo2().fordblks + kHugePageSize);
    std::free(block);
    // The pad stays: free memory at the top is kept up to the stretch, so the
    // heap never shrinks out of it and grows back on small pages.
    void* const after = sbrk(0);
    const auto from = (reinterpret_cast<std::uintptr_t>(before) + kHugePageSize - 1) & ~(kHugePageSize - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(after) & ~(kHugePageSize - 1);
    if (block == nullptr || to <= from || madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) {
        mallopt(M_TOP_PAD, kDefaultTopPad);
        return 0;
    }
    g_keptTop = kHugePageHeap;
    return 1;
#else
    return 0;
#endif
}
}

void GiveBackFreedMemory()
{
#if defined(__GLIBC__)
    // The pad is what stays free at the top of the heap.
    malloc_trim(g_keptTop);
#endif
}

int KeepFreedMemory()
{
#if defined(__GLIBC__)
    const int trim = mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
    const int mmap = mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
    // Blocks above that limit (a run file's bytes) come from the heap too.
    const int mapped = mallopt(M_MMAP_MAX, 0);
    PutHeapOnHugePages();
    return trim == 1 && mmap == 1 && mapped == 1 ? 1 : 0;
#else
    return 0;
#endif
}

void AdviseHugePages(void* block, std::size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    constexpr std::size_t kLeast = 2 * kHugePageSize;
    if (block == nullptr || bytes < kLeast)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t from = (start + kHugePageSize - 1) & ~(kHugePageSize - 1);
    const std::uintptr_t to = (start + bytes) & ~(kHugePageSize - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}
