#pragma once
// Where the skin's files live inside the resource "Orbisk3.skn".
#include <QString>

inline QString SkinFilePath(const QString& fileName) { return QStringLiteral(":/Orbisk3.skn/") + fileName; }
