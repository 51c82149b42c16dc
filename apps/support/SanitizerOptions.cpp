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
extern "C" const char* __lsan_default_options() {
    return "suppressions=" VC_LSAN_SUPPRESSIONS ":print_suppressions=0";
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
