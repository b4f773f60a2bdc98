// serve_file FILE: serves FILE over HTTP on 127.0.0.1 at every path, with byte ranges, for the
// program tests' network sources. Prints its base address ("http://127.0.0.1:PORT") and serves
// until it is ended by a signal.
#include "tests/support/RangeHttpServer.h"

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: serve_file FILE\n");
        return 2;
    }
    RangeHttpServer server(argv[1]);
    std::printf("%s\n", server.Url("").c_str());
    std::fflush(stdout);
    for (;;) pause();
}
