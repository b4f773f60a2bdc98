#pragma once
// Where the instances of one executable and user meet: a folder only the user can enter holds
// "<name>-<uid>.lock" and "<name>-<uid>.socket". That is $XDG_RUNTIME_DIR, or where it is unset
// (su, ssh, cron) "<name>-<uid>" made in the temporary folder with mode 0700. Another user must not
// be able to put a lock or socket there: they would receive the command line or hold the start.
#include <QString>

// The file name of the running executable, the usual name for the functions below.
QString ExecutableName();

// Empty when there is no such folder: the one in the temporary folder exists but is a link, not
// the user's own or open to others.
QString InstanceLockPath(const QString& name);
QString InstanceSocketPath(const QString& name);
// The folder for links to names the program cannot read as text (app/commandline/ArgvNames.h).
QString InstanceLinksPath(const QString& name);

// Whether path is a folder, not a link, owned by the user and closed to everyone else.
bool IsPrivateFolder(const QString& path);
