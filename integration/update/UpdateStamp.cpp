/*
 * Reads and writes the update stamp through a RegistryStore that may be absent.
 */
#include "integration/update/UpdateStamp.h"

#include "platform/registry/RegistryStore.h"

// For example, 12 December gives 12 x 4096 + 12 = 49164. The year is not stored, so the same day a
// year later matches.
QString DateStamp(QDate day) { return QString::number(day.month() * 4096 + day.day()); }

bool ShouldAutoCheck(RegistryStore* store, const ProgramVersion& running, QDate todayUtc)
{
    if (!store) return true;
    const std::optional<std::string> stored = store->ReadString(kUpdateStampKey, kUpdateStampValue);
    if (!stored) return true;
    const QString stamp = QString::fromLatin1(*stored);
    // The stored stamp decides the comparison: one with a dot is compared with the running
    // version, any other with today's date stamp. Any mismatch, such as yesterday's date, lets the
    // check run.
    const QString current = stamp.contains(u'.') ? FormatVersion(running) : DateStamp(todayUtc);
    return stamp != current;
}

void WriteUpdateStamp(RegistryStore* store, bool skip, const ProgramVersion& running, QDate todayUtc)
{
    if (!store) return;
    const QString stamp = skip ? FormatVersion(running) : DateStamp(todayUtc);
    // Both kinds of stamp are written as expandable strings.
    store->WriteString(kUpdateStampKey, kUpdateStampValue, stamp.toStdString(), /*expandable=*/true);
}
