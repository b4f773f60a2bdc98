#pragma once
// Reading and replacing a file that must stay inside given folders: a symbolic link is followed
// only when its final target lies inside one of them, so a link cannot make us read or overwrite
// a file elsewhere. Replacing writes a temporary file beside the target and renames it over.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The file's contents; empty for a missing file; nothing when it cannot be read or resolves
// outside the roots.
std::optional<QByteArray> ReadConfined(const QString& path, const QStringList& roots);

// Creates the folder when missing; false when the file resolves outside the roots or the write
// fails (the old contents then stay).
bool WriteConfined(const QString& path, const QByteArray& contents, const QStringList& roots);
