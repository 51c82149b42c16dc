#pragma once
// The process's live heap and its peak, counted at every allocation: the
// program that links HeapPeak.cpp takes malloc and free over (they hand on
// to the C library's own), so whatever allocates, the game, a library,
// a shared one, is counted, and a peak inside one frame is not missed.
// Built with a sanitizer (VC_HEAP_PEAK_OFF), it counts nothing: all read 0.
#include <cstddef>

namespace bench {

struct HeapPeak {
    // Bytes handed out and not yet freed (as the allocator sizes them).
    static std::size_t Live();
    static std::size_t Peak();
    // Starts a new peak from what is live now.
    static void ResetPeak();
};

}  // namespace bench
