/*
 * Replaces the C library's allocation functions to keep a running total of live heap bytes and the
 * highest total reached. The replacements pass requests on to the __libc_ functions and report the
 * blocks through Added and Removed, which use the allocator's own block sizes, so both sides of
 * the count agree. The counters are atomic, as several threads may allocate at once.
 */
#include "bench/support/HeapPeak.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};
}  // namespace

#ifndef VC_HEAP_PEAK_OFF
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

void Added(void* p) {
    if (!p) return;
    const std::size_t size = malloc_usable_size(p);
    const std::size_t now = g_live.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has recorded one at least as high.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void Removed(void* p) {
    if (p) g_live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(size_t n) {
    void* p = __libc_malloc(n);
    Added(p);
    return p;
}

void free(void* p) {
    // The size has to be read while the block still exists.
    Removed(p);
    __libc_free(p);
}

void* calloc(size_t n, size_t size) {
    void* p = __libc_calloc(n, size);
    Added(p);
    return p;
}

void* realloc(void* old, size_t n) {
    const std::size_t before = old ? malloc_usable_size(old) : 0;
    void* p = __libc_realloc(old, n);
    if (!p) {
        // A size of 0 frees the old block; a failure leaves it as it was.
        if (old && n == 0) g_live.fetch_sub(before, std::memory_order_relaxed);
        return nullptr;
    }
    // The old size comes off first, so growing a block from 100 to 150 bytes adds 50 and the peak
    // does not count both.
    g_live.fetch_sub(before, std::memory_order_relaxed);
    Added(p);
    return p;
}

void* memalign(size_t alignment, size_t n) {
    void* p = __libc_memalign(alignment, n);
    Added(p);
    return p;
}

void* aligned_alloc(size_t alignment, size_t n) { return memalign(alignment, n); }

int posix_memalign(void** out, size_t alignment, size_t n) {
    void* p = memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"
#endif  // VC_HEAP_PEAK_OFF

namespace bench {

std::size_t HeapPeak::Live() { return g_live.load(std::memory_order_relaxed); }
std::size_t HeapPeak::Peak() { return g_peak.load(std::memory_order_relaxed); }
void HeapPeak::ResetPeak() { g_peak.store(g_live.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace bench
