// Preloaded into the address-sanitizer test run (tools/test): a library stays mapped after its
// last dlclose, so that LeakSanitizer can still name the library behind memory it allocated and
// the system-library suppressions (tools/lsan.supp) apply. Mesa unloads its driver when a display
// closes, which left its allocations with a nameless one-frame stack.
extern "C" int dlclose(void*) { return 0; }
