/*
 * Holds the single static command table and the lookups over it. FindCommand matches a name by
 * scanning the table in order. RunCommand dispatches on which function pointer an entry has and
 * which alternative the argument holds. ArgumentFromText turns a keys file's text into the
 * argument that RunCommand accepts for the same entry. Because the table is a constant array at
 * namespace scope, pointers returned by FindCommand and Commands stay valid for the whole program.
 */
#include "ui/commands/CommandTable.h"

#include "ui/commands/CommandTarget.h"
#include "ui/translations/TranslationTable.h"
#include "video/DisplayMode.h"

#include <QLatin1StringView>

#include <cmath>

namespace {

constexpr int kVolumeStep = 5;  // percent, as a wheel notch

using T = CommandTarget;

// Plain entries set only run and leave the other two pointers null. The value-taking entries set
// run to null and fill exactly one of runWithNumber or runWithText. Names should be distinct,
// since FindCommand returns the first match.
constexpr Command kCommands[] = {
    {"play-pause", "Space", nullptr, [](T& t) { t.PlayPause(); }},
    {"play", "", nullptr, [](T& t) { t.Play(); }},
    {"pause", "", nullptr, [](T& t) { t.Pause(); }},
    {"stop", "", nullptr, [](T& t) { t.Stop(); }},
    {"seek-forward", "Right", nullptr, [](T& t) { t.SeekStep(1); }},
    {"seek-backward", "Left", nullptr, [](T& t) { t.SeekStep(-1); }},
    {"next", "Up", nullptr, [](T& t) { t.Next(); }},
    {"previous", "", nullptr, [](T& t) { t.Previous(); }},
    {"restart-or-previous", "Down", nullptr, [](T& t) { t.RestartOrPrevious(); }},
    {"volume-up", "Num++", nullptr, [](T& t) { t.ChangeVolumeBy(kVolumeStep); }},
    {"volume-down", "Num+-", nullptr, [](T& t) { t.ChangeVolumeBy(-kVolumeStep); }},
    {"mute", "", nullptr, [](T& t) { t.ToggleMute(); }},
    {"speed-up", "]", nullptr, [](T& t) { t.ChangeSpeed(+1); }},
    {"speed-down", "[", nullptr, [](T& t) { t.ChangeSpeed(-1); }},
    {"speed-reset", "Backspace", nullptr, [](T& t) { t.SetSpeed(1.0); }},
    {"ab-loop", "L", "mnABLoop", [](T& t) { t.MarkLoop(); }},
    {"full-screen", "Return; Enter", nullptr, [](T& t) { t.ToggleFullScreen(); }},
    {"leave-full-screen-or-quit", "Escape", nullptr, [](T& t) { t.LeaveFullScreenOrQuit(); }},
    {"playlist", "P", "N14", [](T& t) { t.TogglePlaylist(); }},
    {"open-file", "", "N18", [](T& t) { t.OpenFiles(); }},
    {"open-url", "", "N20", [](T& t) { t.OpenAddress(); }},
    {"language-russian", "", "mnLang1", [](T& t) { t.ChooseLanguage(kRussian); }},
    {"language-english", "", "N22", [](T& t) { t.ChooseLanguage(kEnglish); }},
    {"file-associations", "", "N7", [](T& t) { t.ShowFileAssociations(); }},
    {"stay-on-top", "", "mnOnTOP", [](T& t) { t.ToggleStayOnTop(); }},
    {"fill-keep-aspect", "", "N10", [](T& t) { t.ChooseFill(dmKeepAspectRatio); }},
    {"fill-4-3-to-16-9", "", "N1691", [](T& t) { t.ChooseFill(dm16x9forced); }},
    {"fit-video-size", "", "mnSet100prc", [](T& t) { t.FitVideoSize(); }},
    {"file-info", "", "mnFileInfo", [](T& t) { t.ShowFileInformation(); }},
    {"check-updates", "", "N17", [](T& t) { t.CheckForUpdates(); }},
    {"help", "", "N6", [](T& t) { t.ShowHelpPage(); }},
    {"support", "", "mnSupport", [](T& t) { t.ShowSupportPage(); }},
    {"about", "", "N5", [](T& t) { t.ShowAbout(); }},
    {"quit", "", "N4", [](T& t) { t.Quit(); }},
    {"raise", "", nullptr, [](T& t) { t.Raise(); }},
    // Those given a value; MPRIS and the keys file give it.
    {"seek-by", "", nullptr, nullptr, [](T& t, double ms) { t.SeekBy(ms); }},
    {"seek-to", "", nullptr, nullptr, [](T& t, double ms) { t.SeekTo(ms); }},
    {"set-volume", "", nullptr, nullptr, [](T& t, double percent) { t.SetVolume(percent); }},
    {"open", "", nullptr, nullptr, nullptr, [](T& t, const QString& location) { t.Open(location); }},
    {"set-speed", "", nullptr, nullptr, [](T& t, double speed) { t.SetSpeed(speed); }},
    {"select-track", "", nullptr, nullptr, [](T& t, double index) { t.SelectTrack(index); }},
};

}  // namespace

std::span<const Command> Commands() { return kCommands; }

const Command* FindCommand(QAnyStringView name)
{
    // An exact, case-sensitive comparison against each name in table order.
    for (const Command& command : kCommands)
        if (QAnyStringView::equal(name, QLatin1StringView(command.name))) return &command;
    return nullptr;
}

bool RunCommand(const Command& command, CommandTarget& target, const CommandArgument& argument)
{
    // run is tried only with an empty argument. A command with run that is given a number or a
    // text therefore falls through to false. Likewise, "seek-by" given nothing has no run and
    // holds no double, so it also returns false.
    if (command.run && std::holds_alternative<std::monostate>(argument)) command.run(target);
    else if (const double* number = std::get_if<double>(&argument); number && command.runWithNumber)
        command.runWithNumber(target, *number);
    else if (const QString* text = std::get_if<QString>(&argument); text && command.runWithText)
        command.runWithText(target, *text);
    else return false;
    return true;
}

std::optional<CommandArgument> ArgumentFromText(const Command& command, const QString& text)
{
    // A command without a value accepts only empty text. "play-pause 3" gives none, while a bare
    // "play-pause" gives monostate.
    if (command.run) return text.isEmpty() ? std::optional<CommandArgument>(std::monostate()) : std::nullopt;
    // A text command needs non-empty text; the whole rest of the line is passed as given.
    if (command.runWithText) return text.isEmpty() ? std::nullopt : std::optional<CommandArgument>(text);
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    // A number command needs text that parses as a finite number. "5000" gives 5000.0, while
    // "abc", or a non-finite value such as NaN or infinity, gives none.
    if (!isNumber || !std::isfinite(number)) return std::nullopt;
    return number;
}
