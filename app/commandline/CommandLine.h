#pragma once
// Reading the program's arguments (program path first). Pure functions: applying the result
// (full screen, the association window, the window position, the playlist) is the caller's job.
#include <QDir>
#include <QStringList>

#include <optional>
#include <vector>

// True when an argument after the program path is exactly "-REGREPAIR" (case-sensitive).
bool IsRepairRun(const QStringList& arguments);

struct CommandLineSwitch {
    enum class Kind { FullScreen, Install, Top, Left };
    Kind kind;
    int value = 0;  // the coordinate of Top and Left
    bool operator==(const CommandLineSwitch&) const = default;
};

struct CommandLine {
    std::vector<CommandLineSwitch> switches;  // in the order met
    QStringList paths;                        // trimmed, in the order met
    bool operator==(const CommandLine&) const = default;
};

// Nothing when there are fewer than two arguments. Otherwise each argument after the first is
// trimmed and skipped when empty. A switch can stand only before "--" (which itself is dropped)
// and never names an existing file or folder (relative names against `folder`): "-FULLSCREEN.mkv"
// in the current folder or a file "/film.mkv" stay paths. There, one beginning with '-', or with
// '/' and holding no other '/', is a switch: upper-cased, it is tested for containing
// "-FULLSCREEN", "-INSTALL", "-TOP", "-LEFT" in this order, the first hit decides. "-TOP" reads
// an integer from the fifth character on, "-LEFT" from the sixth, and is left out when that is no
// integer. "-INSTALL" ends the reading. Other switches are dropped: "/FULLSCREEN" is one of them,
// as the tests look for the hyphen. Any other argument is a path.
std::optional<CommandLine> ReadCommandLine(const QStringList& arguments, const QDir& folder = QDir::current());

// "--help" or "--version" by the same rule of where switches stand.
enum class InfoRequest { None, Help, Version };
InfoRequest ReadInfoRequest(const QStringList& arguments, const QDir& folder = QDir::current());

// What a later start hands the first, which runs in a folder of its own: its arguments with each
// relative path resolved against `folder`. Switches, "--", stream addresses, file URIs, absolute
// paths and the program path stay as they are.
QStringList ForwardedArguments(const QStringList& arguments, const QDir& folder);
