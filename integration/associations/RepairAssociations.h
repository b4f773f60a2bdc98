#pragma once
// The elevated "-REGREPAIR" run: our desktop entries in the system-wide folders and the
// system-wide defaults for the extensions the user saved. It trusts nothing the user's files say:
// it reads none of them, takes only extensions of our media type tables and writes only our own
// entries, our MIME package and the defaults of those extensions' types.
#include <QString>
#include <QStringList>

class ProcessRunner;
struct AssociationPlaces;

// The parameters of the elevated copy: "-REGREPAIR" and the saved extensions (without the dot),
// video and then audio.
QStringList RepairRequestArguments(const QStringList& video, const QStringList& audio);

// The arguments that follow "-REGREPAIR" in the program's arguments (its path first).
QStringList RepairExtensions(const QStringList& arguments);

// The program's repair run: MachinePlaces(), the running program, the real tools, and the
// extensions that follow "-REGREPAIR" in arguments (the program's, its path first). Needs the
// application object (for the program's path) but no display: pkexec passes none.
// Empty when done; otherwise why nothing was written.
QString RepairAssociations(const QStringList& arguments);

// The same with every place and tool given. Refuses a program that someone other than root could
// change (RootOnlyInstallFault). Writes with umask 022 whatever the caller's is, so every user can
// read what it makes: files 0644, folders 0755.
QString RepairAssociations(const AssociationPlaces& places, const QString& program, const QStringList& extensions,
                           ProcessRunner& runner);
