#pragma once
// The program's arguments from argv's own bytes. Qt reads a name that is not valid UTF-8 with
// replacement characters, a name of no file; such a name of an existing file or folder goes on as
// a link to it, made in a private folder of links, whose own name is the readable form.
#include <QString>
#include <QStringList>

// linkFolder: made with mode 0700 when missing; no link is made where it is not the user's
// private folder (the argument then goes on as Qt reads it).
QStringList ArgumentsFromArgv(int argc, const char* const argv[], const QString& linkFolder);
