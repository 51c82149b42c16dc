// Linked into every test program of the ASan build. The leak check reads the
// project's suppressions (scripts/lsan-suppressions.txt). The GL driver leaks once
// at start-up and is unloaded before the check runs, which would leave its frames
// unnamed; it is kept loaded so the report names it and the suppression matches.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_options() {
    return "suppressions=" VC_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

namespace {

__attribute__((constructor)) void KeepTheGlDriverLoaded() {
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
        if (dlopen(driver, RTLD_NOW | RTLD_NODELETE | RTLD_LOCAL)) return;
}

}  // namespace
