// A loadable module that is not a filter module: it has no class entry point.
extern "C" __attribute__((visibility("default"))) int OrbiskNotAFilterModule() { return 1; }
