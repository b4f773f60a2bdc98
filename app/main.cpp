// The player's entry. Until the main window exists, it plays the given media one after another
// through the engine into a plain video window (or without one when there is no display) and
// prints its progress.
#include "engine/DSPlayer.h"
#include "engine/PlaybackGraph.h"
#include "video/VideoPanel.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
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
    if (windowed) {
        window = std::make_unique<VideoPanel>();
        window->setWindowTitle("Orbisk");
        window->resize(960, 540);
        window->show();
    }

    size_t next = 0;
    int failures = 0;
    std::unique_ptr<TDSPlayer> player;
    const auto playNext = [&] {
        while (next < media.size()) {
            const std::string& source = media[next++];
            if (player->OpenFile(source)) {
                std::printf("Playing %s\n", source.c_str());
                return;
            }
            std::printf("Cannot play %s: %s\n", source.c_str(), player->ErrorMessage.c_str());
            ++failures;
        }
        QCoreApplication::exit(failures ? 1 : 0);
    };
    // The engine's messages, as the main window will take them.
    MessageTarget screen([&](uint32_t message, WPARAM wParam, LPARAM) {
        if (message == WM_PLAYER_OPENED) player->Play();
        if (message == WM_PLAYER_STATE && wParam == kStateEnded) {
            std::printf("\nFinished.\n");
            QTimer::singleShot(0, playNext);
        }
    });
    player = std::make_unique<TDSPlayer>(screen.Handle(), window ? window->VideoHandle() : 0, DefaultFiltersDir(),
                                         screen.Handle());
    if (!player->ErrorMessage.empty()) {
        std::fprintf(stderr, "%s\n", player->ErrorMessage.c_str());
        return 1;
    }
    if (!player->HasSoundOutput()) std::printf("No sound server answered: playing without sound.\n");
    if (window && player->NO_Direct3D) std::printf("No OpenGL: drawing the video in software.\n");
    player->SetVolume(100);

    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] {
        std::printf("\r%s / %s", FormatTime(player->GetPosition()).c_str(), FormatTime(player->Lengths).c_str());
        std::fflush(stdout);
    });
    progress.start(500);

    QTimer::singleShot(0, playNext);
    const int result = QCoreApplication::exec();
    player->CloseFile();
    player->Kill();
    return result;
}
