// Preloaded into the address-sanitizer test run (tools/test) with KeepLibrariesLoaded.cpp: at exit,
// before LeakSanitizer looks, threads that are still ending get up to a second to finish. Qt stops
// its D-Bus thread from a static destructor and returns once the thread has run its last event,
// before the thread's own exit frees its Qt data; a leak check in between reported that data
// (a nameless QtCore frame and D-Bus strings) in about one run in five.
#include "tests/support/ThreadCount.h"

#include <unistd.h>

#include <cstdlib>

namespace {

// Registered before main, so it runs after the static destructors registered later and before
// the leak check, which the sanitizer registered first of all.
__attribute__((constructor)) void WaitForEndingThreadsAtExit()
{
    std::atexit([] {
        for (int waited = 0; waited < 100 && ThreadCount() > 1; ++waited) usleep(10'000);
    });
}

}  // namespace
