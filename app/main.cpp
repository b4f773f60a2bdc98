// The player's entry: the repair run, the single-instance handshake, the main window and the
// message loop.
#include "app/commandline/ArgvNames.h"
#include "app/commandline/CommandLine.h"
#include "app/settings/VendorSiteSetting.h"
#include "integration/associations/RepairAssociations.h"
#include "platform/desktop/ApplicationId.h"
#include "platform/instance/InstancePaths.h"
#include "platform/instance/SingleInstance.h"
#include "platform/memory/LargeBlocks.h"
#include "ui/main/MainWindow.h"
#include "ui/skin/ApplySkin.h"
#include "ui/update/StartUpdateCheck.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Prints to standard output and needs no display or application object.
void PrintUsage()
{
    std::printf(
        "Usage: orbisk [-FULLSCREEN] [-TOPn] [-LEFTn] [--] [FILE|URL|FOLDER|PLAYLIST.m3u ...]\n"
        "       orbisk -INSTALL\n"
        "Plays media files and network streams (http, https, HLS, rtmp, rtsp).\n"
        "A running player takes the files of a later start.\n\n"
        "  -FULLSCREEN  start in full screen\n"
        "  -INSTALL     choose the file types the desktop opens with the player, when one\n"
        "               of them was taken by another program, and exit\n"
        "  --help       show this text and exit\n"
        "  --           what follows is a name, even when it looks like a switch\n"
        "  --version    show the version and exit\n");
}

// True when any one of the three variables is set and not empty; whether that display can be
// reached is not checked.
bool DisplayAvailable()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(variable); value && *value) return true;
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Runs before anything else.
    KeepLargeBlocksOutOfTheHeap();
    QStringList rawArguments;
    // Decoded in the local 8-bit encoding before any Qt application object exists; used only for
    // the info request and the repair check.
    for (int i = 0; i < argc; ++i) rawArguments << QString::fromLocal8Bit(argv[i]);
    // "--help" and "--version" are answered before the display check, so they work without a
    // display.
    switch (ReadInfoRequest(rawArguments)) {
    case InfoRequest::Help: PrintUsage(); return 0;
    case InfoRequest::Version: std::printf("Orbisk %s\n", ORBISK_VERSION); return 0;
    case InfoRequest::None: break;
    }
    // The elevated association repair runs before anything else and without a display: pkexec
    // passes none.
    if (IsRepairRun(rawArguments)) {
        // A core application object without GUI, so that QCoreApplication::arguments() is
        // available to the repair.
        QCoreApplication repairRun(argc, argv);
        // An empty result means the repair succeeded, and the process exits 0.
        const QString fault = RepairAssociations(QCoreApplication::arguments());
        if (fault.isEmpty()) return 0;
        std::fprintf(stderr, "orbisk: %s\n", qPrintable(fault));
        return 1;
    }
    // Without this check, QApplication could not start on a system with no display.
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "orbisk: no display (set DISPLAY or WAYLAND_DISPLAY)\n");
        return 1;
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(kApplicationId);
    app.setWindowIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(kApplicationId)));
    // Built from argv's own bytes after QApplication exists, so unreadable names of existing files
    // arrive as links.
    const QStringList arguments = ArgumentsFromArgv(argc, argv, InstanceLinksPath(ExecutableName()));
    // The automatic update check reads the update host when it starts; a start that forwards its
    // command line and ends stops the check with the application object.
    ApplyStoredVendorSite();
    StartUpdateCheck(false, nullptr);
    std::unique_ptr<SingleInstance> instance;
    // Forwarded means a running player took this start's arguments, so this process ends at once.
    if (SingleInstance::Claim(ExecutableName(), ForwardedArguments(arguments, QDir::current()), &instance) ==
        SingleInstance::Outcome::Forwarded)
        return 0;

    ApplySkin(app);
    TfrmMain window;
    // The first start's own arguments go to the window, and later starts' arguments arrive through
    // the signal below.
    window.UseOwnArguments(arguments);
    // Each command line from a later start is applied and the window is raised.
    QObject::connect(instance.get(), &SingleInstance::CommandLineReceived, &window, [&window](const QStringList& line) {
        window.HandleCommandLine(line);
        window.BringToFront();
    });
    // A failed start ends the process with 1 before the event loop runs.
    if (!window.Start()) return 1;
    return QCoreApplication::exec();
}
