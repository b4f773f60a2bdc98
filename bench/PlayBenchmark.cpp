#include "bench/Benchmarks.h"

#include "engine/DSPlayer.h"
#include "engine/FiltersFolder.h"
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
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        // After the name: state, then fields 4..13, then utime and stime.
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) utime = std::stoull(field);
            if (i == 15) stime = std::stoull(field);
        }
        const double seconds = double(utime + stime) / tick;
        if (seconds < 0.005) continue;
        char value[32];
        std::snprintf(value, sizeof value, "%.2f", seconds);
        if (!out.empty()) out += ',';
        out += JsonString(stat.substr(open + 1, close - open - 1) + "/" + std::to_string(id)) + ":" + value;
    }
    return "{" + out + "}";
}

}  // namespace

// Plays the file through the engine in real time, as the player does, for the given time or to
// the end of the medium; the video renderer's quality figures and the process's processor time
// from just before OpenFile (the engine's creation, which may wait for a sound server, is not
// counted).
int RunPlayBenchmark(const TPlayBenchmarkOptions& options)
{
    ChooseSoundOutput(options.sound);
    std::unique_ptr<VideoPanel> panel;
    if (options.window) {
        panel = std::make_unique<VideoPanel>();
        panel->resize(960, 540);
        panel->show();
    }
    bool ended = false;
    MessageTarget screen([&](uint32_t message, WPARAM wParam, LPARAM) {
        if (message != WM_PLAYER_STATE || wParam != kStateEnded) return;
        ended = true;
        QCoreApplication::quit();
    });
    TDSPlayer player(screen.Handle(), panel ? panel->VideoHandle() : 0, DefaultFiltersDir(), 0);

    const rusage before = Usage();
    if (!player.OpenFile(options.file))
        throw std::runtime_error(player.ErrorMessage.empty() ? options.file + " did not open" : player.ErrorMessage);
    const std::string format = PixelFormatOf(player.VideoRenderer());
    player.Play();
    QElapsedTimer played;
    played.start();
    // A coarse timer may fire 5 % early.
    QTimer::singleShot(int(options.seconds * 1000), Qt::PreciseTimer, QCoreApplication::instance(),
                       &QCoreApplication::quit);
    QCoreApplication::exec();
    const double playedSeconds = played.elapsed() / 1000.0;

    int32_t drawn = 0, dropped = 0, rate = 0, jitter = 0, offset = 0, deviation = 0;
    if (const auto quality = ComPtr<IBaseFilter>(player.VideoRenderer()).As<IQualProp>()) {
        quality->get_FramesDrawn(&drawn);
        quality->get_FramesDroppedInRenderer(&dropped);
        quality->get_AvgFrameRate(&rate);
        quality->get_Jitter(&jitter);
        quality->get_AvgSyncOffset(&offset);
        quality->get_DevSyncOffset(&deviation);
    }
    // Before the graph stops: the decoder's threads end with it.
    const std::string threads = ThreadTimes();
    const rusage after = Usage();
    player.CloseFile();
    player.Kill();

    std::printf(
        "{\"frames_drawn\":%d,\"frames_dropped\":%d,\"avg_sync_offset_ms\":%d,\"dev_sync_offset_ms\":%d,"
        "\"jitter_ms\":%d,\"avg_frame_rate\":%.2f,\"cpu_seconds\":%.2f,\"peak_rss_mb\":%.1f,"
        "\"seconds\":%.2f,\"ended\":%s,\"pixel_format\":\"%s\",\"sound_output\":%s,\"threads\":%s}\n",
        drawn, dropped, offset, deviation, jitter, rate / 100.0, CpuSeconds(after) - CpuSeconds(before),
        after.ru_maxrss / 1024.0, playedSeconds, ended ? "true" : "false", format.c_str(),
        player.HasSoundOutput() ? "true" : "false", threads.c_str());
    return 0;
}
