#include "app/commandline/CommandLine.h"

#include "playlist/MediaLocation.h"

namespace {

// The coordinate switches read their number as if the switch began the argument (-TOP120).
std::optional<CommandLineSwitch> Coordinate(CommandLineSwitch::Kind kind, const QString& argument,
                                            qsizetype from)
{
    bool ok = false;
    const int value = argument.mid(from).toInt(&ok);
    if (!ok) return std::nullopt;
    return CommandLineSwitch{kind, value};
}

std::optional<CommandLineSwitch> ReadSwitch(const QString& argument)
{
    using Kind = CommandLineSwitch::Kind;
    const QString upper = argument.toUpper();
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
    return argument.startsWith(QLatin1Char('/')) && argument.indexOf(QLatin1Char('/'), 1) < 0;
}

}  // namespace

bool IsRepairRun(const QStringList& arguments)
{
    return arguments.indexOf(QLatin1String("-REGREPAIR"), 1) >= 0;
}

std::optional<CommandLine> ReadCommandLine(const QStringList& arguments)
{
    if (arguments.size() < 2) return std::nullopt;
    CommandLine line;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString argument = arguments[i].trimmed();
        if (argument.isEmpty()) continue;
        if (!IsSwitch(argument)) {
            line.paths.append(argument);
            continue;
        }
        const auto read = ReadSwitch(argument);
        if (!read) continue;
        line.switches.push_back(*read);
        if (read->kind == CommandLineSwitch::Kind::Install) break;
    }
    return line;
}

QStringList ForwardedArguments(const QStringList& arguments, const QDir& folder)
{
    QStringList forwarded;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments[i].trimmed();
        const bool path = i > 0 && !argument.isEmpty() && !IsSwitch(argument);
        forwarded.append(path ? AbsoluteName(argument, folder) : arguments[i]);
    }
    return forwarded;
}
