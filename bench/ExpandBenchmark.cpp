#include "bench/Benchmarks.h"

#include "playlist/PlaylistParser.h"
#include "playlist/frPlaylist.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

// Expands a folder into the playlist as a drop of it does, while a 10 ms timer on the GUI thread
// shows how long the window would stop answering at worst.
int RunExpandBenchmark(const std::string& folder)
{
    TfrPlaylist playlist;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0, worstGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worstGap = std::max(worstGap, now - lastTick);
        lastTick = now;
    });
    ticker.start(10);

    QEventLoop done;
    TPlaylistParser* parser = playlist.ParseList({QString::fromStdString(folder)}, false);
    if (!parser) throw std::runtime_error("nothing to expand in " + folder);
    QObject::connect(parser, &QThread::finished, &done, &QEventLoop::quit);
    done.exec();
    const double seconds = clock.elapsed() / 1000.0;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("{\"entries\":%lld,\"seconds\":%.2f,\"worst_gui_gap_ms\":%lld,\"peak_rss_mb\":%.1f}\n",
                static_cast<long long>(playlist.Items().Count()), seconds, static_cast<long long>(worstGap),
                usage.ru_maxrss / 1024.0);
    return 0;
}
