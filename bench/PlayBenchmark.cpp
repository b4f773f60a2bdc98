/*
 * Plays a file through the engine in real time and prints one JSON line. The line holds either the
 * video renderer's quality figures with processor and per-thread times, or how far the position
 * moved against the wall clock at the requested rate. Both reports share MeasurePlay, which opens
 * the file, starts playback and runs the Qt event loop until a timer or the engine's end-of-medium
 * message quits it. It then reads the figures before it closes the graph. Processor time is the
 * difference of two getrusage readings taken around playback, and thread times come from
 * /proc/self/task.
 */
#include "bench/Benchmarks.h"

#include "engine/DSPlayer.h"
#include "engine/FiltersFolder.h"
#include "platform/dshow/ControlInterfaces.h"
#include "video/VideoPanel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// User plus system time in seconds; the microseconds of both are added before dividing, so 1 s
// 700000 µs and 2 s 600000 µs give 3 + 1.3 = 4.3 s.
double CpuSeconds(const rusage& usage)
{
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

rusage Usage()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

// The processor time of every live thread, by name and id: the engine's threads are unnamed, so
// the id tells them apart; the creation order (ascending ids) hints which is which.
std::string ThreadTimes()
{
    // The stat times are in clock ticks, so dividing by _SC_CLK_TCK gives seconds: 250 ticks at
    // 100 ticks a second is 2.5 s.
    const double tick = double(sysconf(_SC_CLK_TCK));
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return "{}";
    std::vector<int> ids;
    while (const dirent* entry = readdir(tasks))
        if (const int id = std::atoi(entry->d_name); id > 0) ids.push_back(id);
    closedir(tasks);
    std::sort(ids.begin(), ids.end());
    std::string out;
    for (const int id : ids) {
        std::ifstream in("/proc/self/task/" + std::to_string(id) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A thread name may itself hold ')', so the last one marks the end of the name.
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        // After the name: state, then fields 4..13, then utime and stime.
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        // Skipping ") " makes the first token field 3 (the state), so i follows the stat
        // numbering, in which 14 and 15 are utime and stime.
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) utime = std::stoull(field);
            if (i == 15) stime = std::stoull(field);
        }
        const double seconds = double(utime + stime) / tick;
        // Threads with less than 5 ms of processor time are left out of the report.
        if (seconds < 0.005) continue;
        char value[32];
        std::snprintf(value, sizeof value, "%.2f", seconds);
        if (!out.empty()) out += ',';
        // The key is "name/id", which keeps threads with the same name apart.
        out += JsonString(stat.substr(open + 1, close - open - 1) + "/" + std::to_string(id)) + ":" + value;
    }
    return "{" + out + "}";
}

}  // namespace

namespace {

struct PlayFigures {
    int32_t drawn = 0, dropped = 0, frameRate = 0, jitter = 0, offset = 0, deviation = 0;
    double cpuSeconds = 0, peakRssMb = 0, seconds = 0;
    bool ended = false;
    std::string pixelFormat, threads;
    bool soundOutput = false;
    // Position gained from just after Play to the end of the event loop, in ms; the speed report
    // divides it by seconds.
    int32_t positionGainedMs = 0;
    double soundWrittenSeconds = 0;  // of output time, as the sound renderer wrote it
};

double SoundWrittenSeconds(TDSPlayer& player)
{
    ComPtr<IBaseFilter> renderer;
    // Finds the sound renderer by its filter name. With no graph, no such filter or no
    // ISoundWritten interface, the result is 0.
    if (player.Graph()) player.Graph()->FindFilterByName("MPC Audio out", renderer.Put());
    const auto written = renderer.As<ISoundWritten>();
    return written ? double(written->SoundWritten()) / kUnitsPerSecond : 0;
}

// Plays the file through the engine in real time, as the player does, at the options' rate, for
// the given time or to the end of the medium; the processor time counts from just before OpenFile
// (the engine's creation, which may wait for a sound server, is not counted).
PlayFigures MeasurePlay(const TPlayBenchmarkOptions& options)
{
    ChooseSoundOutput(options.sound);
    std::unique_ptr<VideoPanel> panel;
    if (options.window) {
        panel = std::make_unique<VideoPanel>();
        panel->resize(960, 540);
        panel->show();
    }
    PlayFigures figures;
    // The end-of-medium state sets ended and quits the event loop before the timer does.
    MessageTarget screen([&](uint32_t message, WPARAM wParam, LPARAM) {
        if (message != WM_PLAYER_STATE || wParam != kStateEnded) return;
        figures.ended = true;
        QCoreApplication::quit();
    });
    // Without a window, the engine is given video handle 0.
    TDSPlayer player(screen.Handle(), panel ? panel->VideoHandle() : 0, DefaultFiltersDir(), 0);
    player.SetRate(options.rate);

    const rusage before = Usage();
    if (!player.OpenFile(options.file))
        throw std::runtime_error(player.ErrorMessage.empty() ? options.file + " did not open" : player.ErrorMessage);
    figures.pixelFormat = PixelFormatOf(player.VideoRenderer());
    figures.soundOutput = player.HasSoundOutput();
    player.Play();
    // Read after Play, so the position gained counts only from the start of playback.
    const int32_t startPosition = player.GetPosition();
    QElapsedTimer played;
    played.start();
    // A coarse timer may fire 5 % early.
    QTimer::singleShot(int(options.seconds * 1000), Qt::PreciseTimer, QCoreApplication::instance(),
                       &QCoreApplication::quit);
    // Blocks until the single-shot timer or the end of the medium quits the loop.
    QCoreApplication::exec();
    figures.seconds = played.elapsed() / 1000.0;
    figures.positionGainedMs = player.GetPosition() - startPosition;
    figures.soundWrittenSeconds = SoundWrittenSeconds(player);

    // The quality figures are read only when the video renderer offers IQualProp; otherwise they
    // stay 0.
    if (const auto quality = ComPtr<IBaseFilter>(player.VideoRenderer()).As<IQualProp>()) {
        quality->get_FramesDrawn(&figures.drawn);
        quality->get_FramesDroppedInRenderer(&figures.dropped);
        quality->get_AvgFrameRate(&figures.frameRate);
        quality->get_Jitter(&figures.jitter);
        quality->get_AvgSyncOffset(&figures.offset);
        quality->get_DevSyncOffset(&figures.deviation);
    }
    // Before the graph stops: the decoder's threads end with it.
    figures.threads = ThreadTimes();
    const rusage after = Usage();
    figures.cpuSeconds = CpuSeconds(after) - CpuSeconds(before);
    figures.peakRssMb = after.ru_maxrss / 1024.0;
    player.CloseFile();
    player.Kill();
    return figures;
}

}  // namespace

int RunPlayBenchmark(const TPlayBenchmarkOptions& options)
{
    const PlayFigures f = MeasurePlay(options);
    std::printf(
        "{\"frames_drawn\":%d,\"frames_dropped\":%d,\"avg_sync_offset_ms\":%d,\"dev_sync_offset_ms\":%d,"
        "\"jitter_ms\":%d,\"avg_frame_rate\":%.2f,\"cpu_seconds\":%.2f,\"peak_rss_mb\":%.1f,"
        "\"seconds\":%.2f,\"ended\":%s,\"pixel_format\":\"%s\",\"sound_output\":%s,\"threads\":%s}\n",
        f.drawn, f.dropped, f.offset, f.deviation, f.jitter, f.frameRate / 100.0, f.cpuSeconds, f.peakRssMb, f.seconds,
        f.ended ? "true" : "false", f.pixelFormat.c_str(), f.soundOutput ? "true" : "false", f.threads.c_str());
    return 0;
}

int RunSpeedBenchmark(const TPlayBenchmarkOptions& options)
{
    const PlayFigures f = MeasurePlay(options);
    std::printf(
        "{\"rate\":%.2f,\"seconds\":%.2f,\"position_gained_ms\":%d,\"speed\":%.3f,\"sound_written_s\":%.2f,"
        "\"frames_drawn\":%d,\"frames_dropped\":%d,\"avg_sync_offset_ms\":%d,\"dev_sync_offset_ms\":%d,"
        "\"cpu_seconds\":%.2f,\"ended\":%s,\"sound_output\":%s}\n",
        options.rate, f.seconds, f.positionGainedMs, f.seconds > 0 ? f.positionGainedMs / 1000.0 / f.seconds : 0,
        f.soundWrittenSeconds, f.drawn, f.dropped, f.offset, f.deviation, f.cpuSeconds, f.ended ? "true" : "false",
        f.soundOutput ? "true" : "false");
    return 0;
}
