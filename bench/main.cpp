// orbisk-bench: measures the playback graph.
//   orbisk-bench decode FILE [--threads N]
//   orbisk-bench seek FILE --to MS [--count N]
//   orbisk-bench preview FILE --at MS [--count N] [--out PNG]
//   orbisk-bench render FILE [--seconds S]
//   orbisk-bench subtitles FILE [--seconds S]
//   orbisk-bench expand FOLDER
//   orbisk-bench open FILE [--count N] [--audio pulse|none]
//   orbisk-bench play FILE [--seconds S] [--audio pulse|none] [--video null|window]
//   orbisk-bench speed FILE --rate R [--seconds S] [--audio pulse|none] [--video null|window]
//   orbisk-bench dsp IN.wav [--eq on|off] [--band I=V ...] [--amp on|off] [--out OUT.wav]
//   orbisk-bench stretch [--seconds S] [--tone OUT.wav]
//   orbisk-bench stretch --analyse RECORDING.wav --rate R [--seconds S]
#include "bench/Benchmarks.h"
#include "platform/dshow/GraphInterfaces.h"
#include "platform/memory/LargeBlocks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: orbisk-bench decode FILE [--threads N]\n"
                 "       orbisk-bench seek FILE --to MS [--count N]\n"
                 "       orbisk-bench preview FILE --at MS [--count N] [--out PNG]\n"
                 "       orbisk-bench render FILE [--seconds S]   (needs a display)\n"
                 "       orbisk-bench subtitles FILE [--seconds S]   (needs a display)\n"
                 "       orbisk-bench expand FOLDER               (a folder into the playlist)\n"
                 "       orbisk-bench open FILE [--count N] [--audio pulse|none]\n"
                 "       orbisk-bench play FILE [--seconds S] [--audio pulse|none] [--video null|window]\n"
                 "         (window needs a display)\n"
                 "       orbisk-bench speed FILE --rate R [--seconds S] [--audio pulse|none] [--video null|window]\n"
                 "         (R: 0.25 to 4)\n"
                 "       orbisk-bench dsp IN.wav [--eq on|off] [--band I=V ...] [--amp on|off] [--out OUT.wav]\n"
                 "         (I: equalizer band 0-9, V: 0-200, 100 flat)\n"
                 "       orbisk-bench stretch [--seconds S] [--tone OUT.wav]\n"
                 "       orbisk-bench stretch --analyse RECORDING.wav --rate R [--seconds S]\n"
                 "         (S: the tone's length, R: the speed it was played at)\n");
    return 2;
}

bool ParseSwitch(const char* text, bool* on)
{
    if (!std::strcmp(text, "on")) *on = true;
    else if (!std::strcmp(text, "off")) *on = false;
    else return false;
    return true;
}

bool ParseChoice(const char* text, const char* yes, const char* no, bool* value)
{
    if (!std::strcmp(text, yes)) *value = true;
    else if (!std::strcmp(text, no)) *value = false;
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

bool DisplayAvailable()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The value following `option`, read before the application takes its own arguments.
std::string OptionValue(int argc, char* argv[], const char* option)
{
    for (int i = 3; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], option)) return argv[i + 1];
    return {};
}

// The stretch benchmark takes options alone, and no Qt.
int Stretch(int argc, char* argv[])
{
    StretchBenchmarkOptions options;
    if (argc % 2) return Usage();
    for (int i = 2; i + 1 < argc; i += 2) {
        const char* value = argv[i + 1];
        bool ok = true;
        if (!std::strcmp(argv[i], "--seconds")) ok = (options.seconds = std::atof(value)) > 0;
        else if (!std::strcmp(argv[i], "--tone")) options.tone = value;
        else if (!std::strcmp(argv[i], "--analyse")) options.analyse = value;
        else if (!std::strcmp(argv[i], "--rate")) ok = (options.rate = std::atof(value)) > 0;
        else ok = false;
        if (!ok) return Usage();
    }
    try {
        return RunStretchBenchmark(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbisk-bench: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    // As the player does.
    KeepLargeBlocksOutOfTheHeap();
    if (argc >= 2 && !std::strcmp(argv[1], "stretch")) return Stretch(argc, argv);
    if (argc < 3) return Usage();
    // The graph posts its events through Qt; rendering needs windows. Without a GUI application
    // the engine's renderer draws in software and asks for RGB24, so the engine benchmarks take
    // one whenever there is a display.
    const bool plays = !std::strcmp(argv[1], "play") || !std::strcmp(argv[1], "speed");
    const bool engine = !std::strcmp(argv[1], "open") || plays;
    const bool expand = !std::strcmp(argv[1], "expand");
    const bool widgets = expand || (plays && OptionValue(argc, argv, "--video") == "window");
    // The playlist is a widget but shows nothing here.
    if (expand && !DisplayAvailable()) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (widgets && !expand && !DisplayAvailable()) {
        std::fprintf(stderr, "orbisk-bench: --video window needs a display\n");
        return 1;
    }
    const bool windows =
        !std::strcmp(argv[1], "render") || !std::strcmp(argv[1], "subtitles") || (engine && DisplayAvailable());
    const std::unique_ptr<QCoreApplication> app(widgets   ? new QApplication(argc, argv)
                                                : windows ? new QGuiApplication(argc, argv)
                                                          : new QCoreApplication(argc, argv));
    const std::string command = argv[1], file = argv[2];
    int threads = 0, count = 1;
    int64_t toMs = -1, atMs = -1;
    double seconds = 10;
    TDspBenchmarkOptions dsp;
    dsp.input = file;
    TPlayBenchmarkOptions play;
    play.file = file;
    if ((argc - 3) % 2) return Usage();
    for (int i = 3; i + 1 < argc; i += 2) {
        const char* value = argv[i + 1];
        bool ok = true;
        if (!std::strcmp(argv[i], "--threads")) threads = std::atoi(value);
        else if (!std::strcmp(argv[i], "--to")) toMs = std::atoll(value);
        else if (!std::strcmp(argv[i], "--at")) atMs = std::atoll(value);
        else if (!std::strcmp(argv[i], "--count")) count = std::atoi(value);
        else if (!std::strcmp(argv[i], "--seconds")) ok = (seconds = std::atof(value)) > 0;
        else if (!std::strcmp(argv[i], "--eq")) ok = ParseSwitch(value, &dsp.equalizer);
        else if (!std::strcmp(argv[i], "--amp")) ok = ParseSwitch(value, &dsp.amplification);
        else if (!std::strcmp(argv[i], "--band")) ok = ParseBand(value, &dsp.bands);
        else if (!std::strcmp(argv[i], "--out")) dsp.output = value;
        else if (!std::strcmp(argv[i], "--audio")) ok = ParseChoice(value, "pulse", "none", &play.sound);
        else if (!std::strcmp(argv[i], "--video")) ok = ParseChoice(value, "window", "null", &play.window);
        else if (!std::strcmp(argv[i], "--rate")) ok = IsPlaybackRate(play.rate = std::atof(value));
        else ok = false;
        if (!ok) return Usage();
    }
    try {
        if (command == "decode") return RunDecodeBenchmark(file, threads);
        if (command == "seek" && toMs >= 0 && count > 0) return RunSeekBenchmark(file, toMs, count);
        if (command == "preview" && atMs >= 0 && atMs <= INT32_MAX && count > 0)
            return RunPreviewBenchmark(file, int32_t(atMs), count, dsp.output);
        if (command == "dsp") return RunDspBenchmark(dsp);
        if (command == "render") return RunRenderBenchmark(file, seconds);
        if (command == "subtitles") return RunSubtitleBenchmark(file, seconds);
        if (command == "expand") return RunExpandBenchmark(file);
        if (command == "open" && count > 0) return RunOpenBenchmark(file, play.sound, count);
        if (command == "play" || command == "speed") {
            play.seconds = seconds;
            return command == "play" ? RunPlayBenchmark(play) : RunSpeedBenchmark(play);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbisk-bench: %s\n", e.what());
        return 1;
    }
    return Usage();
}
