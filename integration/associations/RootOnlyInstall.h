#pragma once
// Whether a program may be registered as every user's handler and be run by pkexec as root: only
// when no one but root can change it. A program in a folder a user can write to (a build in a
// home folder, an unpacked archive, /tmp) would let that user's code run as root.
#include <QString>

#include <sys/stat.h>

// Empty when the program file and every folder above it are owned by root and writable by
// neither group nor others, and the path holds no link; otherwise what is wrong, for a message.
QString RootOnlyInstallFault(const QString& program);

// The rule for one entry of that path, as lstat describes it. A sticky world-writable folder
// (/tmp) does not count: its users can still create entries in it.
bool RootOnlyEntry(const struct stat& entry);
