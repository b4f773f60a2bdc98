// orbisk-bench: measures the playback graph.
//   orbisk-bench decode FILE [--threads N]
//   orbisk-bench seek FILE --to MS [--count N]
#include "bench/Benchmarks.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: orbisk-bench decode FILE [--threads N]\n"
                         "       orbisk-bench seek FILE --to MS [--count N]\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);  // the graph posts its events through Qt
    if (argc < 3) return Usage();
    const std::string command = argv[1], file = argv[2];
    int threads = 0, count = 1;
    int64_t toMs = -1;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--threads")) threads = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--to")) toMs = std::atoll(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--count")) count = std::atoi(argv[i + 1]);
        else return Usage();
    }
    try {
        if (command == "decode") return RunDecodeBenchmark(file, threads);
        if (command == "seek" && toMs >= 0 && count > 0) return RunSeekBenchmark(file, toMs, count);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbisk-bench: %s\n", e.what());
        return 1;
    }
    return Usage();
}
