// Linked into every test program of the ASan build: the leak check reads the
// project's suppressions (scripts/lsan-suppressions.txt), and stacks are taken
// the slow way so that they reach through the GL driver, which keeps no frame
// pointers and is unloaded before the check runs. LSAN_OPTIONS still adds to these.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" VC_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
