#pragma once
// The update stamp: the expandable string "1" of the per-user key "software\Halvtek\". It holds
// the UTC day of the last offer as month x 4096 + day in decimal (12 December: "49164"), or, after
// "skip this version", the running version as FormatVersion writes it; a dot tells them apart.
#include "integration/update/ProgramVersion.h"

#include <QDate>
#include <QString>

class RegistryStore;

inline constexpr const char* kUpdateStampKey = "software\\Halvtek\\";
inline constexpr const char* kUpdateStampValue = "1";

QString DateStamp(QDate day);

// Whether the automatic check goes ahead: yes without a store or a stamp; with a date stamp, no
// when it is today's; with a version stamp, no when it is the running version.
bool ShouldAutoCheck(RegistryStore* store, const ProgramVersion& running, QDate todayUtc);

// The version stamp of `running` when skip is set, else today's date stamp. Failures, and a
// missing store, are ignored.
void WriteUpdateStamp(RegistryStore* store, bool skip, const ProgramVersion& running, QDate todayUtc);
