#include "platform/sys/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sys {

namespace {
// The allocator's own starting size for blocks of their own; setting it keeps it there.
constexpr int kOwnPagesFrom = 256 * 1024;
// The most the allocator itself would raise that size to, and a top of the heap it keeps rather than
// hands back at each free (the explicit returns at screen switches still hand it back).
constexpr int kOwnPagesFromAfterStart = 32 * 1024 * 1024;
constexpr int kKeptHeapTopAfterStart = 64 * 1024 * 1024;
}  // namespace

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
#endif
}

void ReuseLargeBlocks() {
    ReturnFreedMemory();
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFromAfterStart);
    mallopt(M_TRIM_THRESHOLD, kKeptHeapTopAfterStart);
#endif
}

}  // namespace sys
