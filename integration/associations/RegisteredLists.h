#pragma once
// The extensions the user last saved for a file class: the string "Registered" of the class's key
// ("Software\Classes\Orbisk.Video") in the per-user settings hive, joined by "|" (avi|mkv).
#include <QString>
#include <QStringList>

// Empty when the hive, key or value is missing.
QStringList ReadRegistered(const QString& progid);
// Creates the key when missing; failures are ignored.
void WriteRegistered(const QString& progid, const QStringList& extensions);
