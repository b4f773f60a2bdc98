#pragma once
// Where the instances of one executable and user meet: $XDG_RUNTIME_DIR, else the temporary
// folder, holds "<name>-<uid>.lock" and "<name>-<uid>.socket".
#include <QString>

// The file name of the running executable, the usual name for the functions below.
QString ExecutableName();

QString InstanceLockPath(const QString& name);
QString InstanceSocketPath(const QString& name);
