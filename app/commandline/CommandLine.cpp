/*
 * Reads the argument list after the program path, where SwitchPlaces first marks each argument as
 * a switch, a path or the "--" marker. ReadCommandLine, ReadInfoRequest and ForwardedArguments all
 * use those marks, so the three agree on where switches stand. ReadSwitch and Coordinate turn a
 * switch argument into a CommandLineSwitch, or drop it when it means nothing known.
 */
#include "app/commandline/CommandLine.h"

#include "playlist/MediaLocation.h"

#include <QFileInfo>

namespace {

// The coordinate switches read their number as if the switch began the argument (-TOP120).
std::optional<CommandLineSwitch> Coordinate(CommandLineSwitch::Kind kind, const QString& argument, qsizetype from)
{
    bool ok = false;
    // `argument` is already upper-cased by the caller: for "-TOP-30", mid(4) is "-30" and gives
    // -30, while "X-TOP5" gives "P5", which is no integer and drops the switch.
    const int value = argument.mid(from).toInt(&ok);
    if (!ok) return std::nullopt;
    return CommandLineSwitch{kind, value};
}

std::optional<CommandLineSwitch> ReadSwitch(const QString& argument)
{
    using Kind = CommandLineSwitch::Kind;
    const QString upper = argument.toUpper();
    // Tests use contains, so their order decides: "-FULLSCREEN-TOP5" reads as FullScreen.
    if (upper.contains(QLatin1String("-FULLSCREEN"))) return CommandLineSwitch{Kind::FullScreen};
    if (upper.contains(QLatin1String("-INSTALL"))) return CommandLineSwitch{Kind::Install};
    if (upper.contains(QLatin1String("-TOP"))) return Coordinate(Kind::Top, upper, 4);
    if (upper.contains(QLatin1String("-LEFT"))) return Coordinate(Kind::Left, upper, 5);
    return std::nullopt;
}

// A switch begins with '-', or with '/' when no other '/' follows: "/S" is a switch, while an
// absolute path such as "/media/film.mkv", which every file manager hands over, stays a path.
bool IsSwitch(const QString& argument)
{
    if (argument.startsWith(QLatin1Char('-'))) return true;
    // "/S" has no second '/' and is a switch; "/media/a.mkv" has one and stays a path.
    return argument.startsWith(QLatin1Char('/')) && argument.indexOf(QLatin1Char('/'), 1) < 0;
}

const QString kEndOfSwitches = QStringLiteral("--");

// Where the arguments after the program path read as switches: before "--" and when no file or
// folder of that name exists. -1 marks the "--" itself.
std::vector<int> SwitchPlaces(const QStringList& arguments, const QDir& folder)
{
    // Marks are 1 for a switch, 0 for a path and -1 for the marker; index 0, the program path,
    // stays 0.
    std::vector<int> places(size_t(arguments.size()), 0);
    bool ended = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString argument = arguments[i].trimmed();
        // Only the first "--" is a marker; a later "--" falls through with `ended` set and becomes
        // a path.
        if (!ended && argument == kEndOfSwitches) {
            ended = true;
            places[size_t(i)] = -1;
            continue;
        }
        // An argument naming an existing file or folder is a path even when it looks like a
        // switch.
        places[size_t(i)] = !ended && !argument.isEmpty() && IsSwitch(argument) &&
                            !QFileInfo::exists(folder.absoluteFilePath(argument));
    }
    return places;
}

}  // namespace

bool IsRepairRun(const QStringList& arguments) { return arguments.indexOf(QLatin1String("-REGREPAIR"), 1) >= 0; }

std::optional<CommandLine> ReadCommandLine(const QStringList& arguments, const QDir& folder)
{
    // Only the program path, or nothing at all, gives no command line, unlike a list whose
    // arguments are all dropped.
    if (arguments.size() < 2) return std::nullopt;
    const std::vector<int> switches = SwitchPlaces(arguments, folder);
    CommandLine line;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString argument = arguments[i].trimmed();
        // Empty arguments and the "--" marker are dropped.
        if (argument.isEmpty() || switches[size_t(i)] < 0) continue;
        if (!switches[size_t(i)]) {
            line.paths.append(argument);
            continue;
        }
        const auto read = ReadSwitch(argument);
        // A switch-shaped argument that ReadSwitch does not know is dropped, not taken as a path.
        if (!read) continue;
        line.switches.push_back(*read);
        // Arguments after "-INSTALL", including paths, are not read.
        if (read->kind == CommandLineSwitch::Kind::Install) break;
    }
    return line;
}

InfoRequest ReadInfoRequest(const QStringList& arguments, const QDir& folder)
{
    const std::vector<int> switches = SwitchPlaces(arguments, folder);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (switches[size_t(i)] <= 0) continue;
        // The marks come from trimmed text, but this compare uses the untrimmed argument and is
        // case-sensitive, so " --help" is a switch that matches neither request.
        if (arguments[i] == QLatin1String("--help")) return InfoRequest::Help;
        if (arguments[i] == QLatin1String("--version")) return InfoRequest::Version;
    }
    return InfoRequest::None;
}

QStringList ForwardedArguments(const QStringList& arguments, const QDir& folder)
{
    const std::vector<int> switches = SwitchPlaces(arguments, folder);
    QStringList forwarded;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments[i].trimmed();
        // Only paths are rewritten, and they are resolved from their trimmed text; every other
        // argument, including index 0, is forwarded unchanged and untrimmed.
        const bool path = i > 0 && !argument.isEmpty() && switches[size_t(i)] == 0;
        forwarded.append(path ? AbsoluteName(argument, folder) : arguments[i]);
    }
    return forwarded;
}
