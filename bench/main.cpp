// orbisk-bench: measures the playback graph.
//   orbisk-bench decode FILE [--threads N]
//   orbisk-bench seek FILE --to MS [--count N]
//   orbisk-bench render FILE [--seconds S]
//   orbisk-bench dsp IN.wav [--eq on|off] [--band I=V ...] [--amp on|off] [--out OUT.wav]
#include "bench/Benchmarks.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: orbisk-bench decode FILE [--threads N]\n"
                         "       orbisk-bench seek FILE --to MS [--count N]\n"
                         "       orbisk-bench render FILE [--seconds S]   (needs a display)\n"
                         "       orbisk-bench dsp IN.wav [--eq on|off] [--band I=V ...] [--amp on|off] [--out OUT.wav]\n"
                         "         (I: equalizer band 0-9, V: 0-200, 100 flat)\n");
    return 2;
}

bool ParseSwitch(const char* text, bool* on)
{
    if (!std::strcmp(text, "on")) *on = true;
    else if (!std::strcmp(text, "off")) *on = false;
    else return false;
    return true;
}

bool ParseBand(const char* text, std::array<int, 10>* bands)
{
    int band = 0, value = 0;
    char rest = 0;
    if (std::sscanf(text, "%d=%d%c", &band, &value, &rest) != 2) return false;
    if (band < 0 || band >= int(bands->size()) || value < 0 || value > 200) return false;
    (*bands)[band] = value;
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) return Usage();
    // The graph posts its events through Qt; rendering needs windows.
    const bool windows = !std::strcmp(argv[1], "render");
    const std::unique_ptr<QCoreApplication> app(windows ? new QGuiApplication(argc, argv)
                                                        : new QCoreApplication(argc, argv));
    const std::string command = argv[1], file = argv[2];
    int threads = 0, count = 1;
    int64_t toMs = -1;
    double seconds = 10;
    TDspBenchmarkOptions dsp;
    dsp.input = file;
    if ((argc - 3) % 2) return Usage();
    for (int i = 3; i + 1 < argc; i += 2) {
        const char* value = argv[i + 1];
        bool ok = true;
        if (!std::strcmp(argv[i], "--threads")) threads = std::atoi(value);
        else if (!std::strcmp(argv[i], "--to")) toMs = std::atoll(value);
        else if (!std::strcmp(argv[i], "--count")) count = std::atoi(value);
        else if (!std::strcmp(argv[i], "--seconds")) ok = (seconds = std::atof(value)) > 0;
        else if (!std::strcmp(argv[i], "--eq")) ok = ParseSwitch(value, &dsp.equalizer);
        else if (!std::strcmp(argv[i], "--amp")) ok = ParseSwitch(value, &dsp.amplification);
        else if (!std::strcmp(argv[i], "--band")) ok = ParseBand(value, &dsp.bands);
        else if (!std::strcmp(argv[i], "--out")) dsp.output = value;
        else ok = false;
        if (!ok) return Usage();
    }
    try {
        if (command == "decode") return RunDecodeBenchmark(file, threads);
        if (command == "seek" && toMs >= 0 && count > 0) return RunSeekBenchmark(file, toMs, count);
        if (command == "dsp") return RunDspBenchmark(dsp);
        if (command == "render") return RunRenderBenchmark(file, seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbisk-bench: %s\n", e.what());
        return 1;
    }
    return Usage();
}
