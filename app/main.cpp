// The player's entry. Until the main window exists, it plays the given media through the
// playback graph into a plain video window (or without one when there is no display) and prints
// its progress.
#include "app/GraphPlayback.h"
#include "engine/PlaybackGraph.h"
#include "video/VidRenderer.h"
#include "video/VideoPanel.h"
#include "video/formRenderer.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <memory>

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

bool DisplayAvailable()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland) || std::getenv("QT_QPA_PLATFORM");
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
    const bool windowed = DisplayAvailable();
    const std::unique_ptr<QCoreApplication> app(windowed ? new QApplication(argc, argv)
                                                         : new QCoreApplication(argc, argv));
    std::vector<std::string> media;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") { PrintUsage(); return 0; }
        if (arg == "--version") { std::printf("Orbisk %s\n", ORBISK_VERSION); return 0; }
        media.push_back(arg);
    }
    if (media.empty()) { PrintUsage(); return 2; }

    std::unique_ptr<VideoPanel> window;
    ComPtr<TVideoRenderer> renderer;
    if (windowed) {
        window = std::make_unique<VideoPanel>();
        window->setWindowTitle("Orbisk");
        window->resize(960, 540);
        window->show();
        renderer = MakeCom<TVideoRenderer>(window->VideoHandle());
        if (renderer->Presenter().useGDI) std::printf("No OpenGL: drawing the video in software.\n");
    }
    GraphPlayback playback(DefaultFiltersDir(), renderer);
    if (!playback.HasAudioOutput()) std::printf("No sound server answered: playing without sound.\n");

    size_t next = 0;
    int failures = 0;
    const auto playNext = [&] {
        while (next < media.size()) {
            const std::string& source = media[next++];
            std::string error;
            if (renderer) renderer->Clear();
            const bool opened = playback.Open(source, &error);
            if (renderer && !(opened && playback.HasVideo())) renderer->SetLogo();
            if (opened && playback.Run()) {
                std::printf("Playing %s\n", source.c_str());
                return;
            }
            std::printf("Cannot play %s: %s\n", source.c_str(), error.empty() ? "the graph did not start" : error.c_str());
            ++failures;
        }
        playback.Close();
        if (renderer) renderer->Kill();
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
    const int result = QCoreApplication::exec();
    playback.Close();
    if (renderer) renderer->Kill();
    return result;
}
