#pragma once
// The desktop entry of one of our file classes ("Orbisk.Video.desktop"), written by freedesktop.org's
// desktop-entry rules (escaping and quoting of Exec, lists ending with ';').
#include <QByteArray>
#include <QString>
#include <QStringList>

struct DesktopEntryFields {
    QString name;
    QString icon;
    QString program;  // full path; Exec runs it with the chosen files (%F)
    QStringList mimeTypes;
};

QByteArray DesktopEntryText(const DesktopEntryFields& fields);

// One Exec argument written so that any path reads back unchanged: in double quotes when it holds
// a reserved character (with '"', '`', '$' and '\' escaped inside), '%' doubled, then the string
// escapes of the file format. Plain paths stay unquoted, as older readers (xdg-mime) take the
// first word of Exec literally.
QString ExecArgument(const QString& argument);
