// The player's entry. Until the player window exists, it plays the given media through the
// playback graph without a window and prints its progress.
#include "app/HeadlessPlayback.h"
#include "engine/PlaybackGraph.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void PrintUsage()
{
    std::printf("Usage: orbisk [FILE|URL ...]\n"
                "Plays media files and network streams (http, https, HLS, rtmp, rtsp).\n\n"
                "  --help     show this text and exit\n"
                "  --version  show the version and exit\n");
}

std::string FormatTime(int64_t ms)
{
    const int64_t s = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return text;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::vector<std::string> media;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") { PrintUsage(); return 0; }
        if (arg == "--version") { std::printf("Orbisk %s\n", ORBISK_VERSION); return 0; }
        media.push_back(arg);
    }
    if (media.empty()) { PrintUsage(); return 2; }

    HeadlessPlayback playback(DefaultFiltersDir());
    if (!playback.HasAudioOutput()) std::printf("No sound server answered: playing without sound.\n");

    size_t next = 0;
    int failures = 0;
    const auto playNext = [&] {
        while (next < media.size()) {
            const std::string& source = media[next++];
            std::string error;
            if (playback.Open(source, &error) && playback.Run()) {
                std::printf("Playing %s\n", source.c_str());
                return;
            }
            std::printf("Cannot play %s: %s\n", source.c_str(), error.empty() ? "the graph did not start" : error.c_str());
            ++failures;
        }
        playback.Close();
        QCoreApplication::exit(failures ? 1 : 0);
    };
    playback.OnComplete([&] {
        std::printf("\nFinished.\n");
        playNext();
    });

    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] {
        std::printf("\r%s / %s", FormatTime(playback.PositionMs()).c_str(), FormatTime(playback.DurationMs()).c_str());
        std::fflush(stdout);
    });
    progress.start(500);

    QTimer::singleShot(0, playNext);
    return app.exec();
}
