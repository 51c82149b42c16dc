// Linked into every executable of the sanitizer builds (the game, the authoring
// tool, the content tools, every test program). Each sanitizer reads the
// project's suppressions for it (scripts/lsan-suppressions.txt for the leak check
// of the address build, scripts/tsan-suppressions.txt for the thread build), and
// the GL driver is kept loaded to the end: it leaks nothing while loaded (its one
// block stays reachable from its own data), and reports in it keep their frames
// named.
#include <dlfcn.h>

#include <initializer_list>

#if defined(VC_LSAN_SUPPRESSIONS)
// intercept_tls_get_addr=0: this runtime (clang 14) guesses the bounds of a
// library's dynamic TLS block from a header it expects 16 bytes before the
// block when the block starts 16 bytes into a page; glibc keeps no such header,
// so when the GL driver's compiler library gets a block there (it depends on
// the heap's layout: a test passed run by hand and failed under ctest) the leak
// check scans a made-up range and dies ("Tracer caught signal 11"). Those
// blocks are ordinary heap blocks reachable from the thread's own TLS, so the
// leak check still sees what they hold without the runtime tracking them.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" VC_LSAN_SUPPRESSIONS ":print_suppressions=0:intercept_tls_get_addr=0";
}
#endif

#if defined(VC_TSAN_SUPPRESSIONS)
extern "C" const char* __tsan_default_options() {
    return "suppressions=" VC_TSAN_SUPPRESSIONS ":print_suppressions=0";
}
#endif

namespace {

__attribute__((constructor)) void KeepTheGlDriverLoaded() {
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
        if (dlopen(driver, RTLD_NOW | RTLD_NODELETE | RTLD_LOCAL)) return;
}

}  // namespace
