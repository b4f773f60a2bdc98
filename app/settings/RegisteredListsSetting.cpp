/*
 * Reads and writes an association list as one '|'-joined string under the class key of the given
 * progid.
 */
#include "app/settings/RegisteredListsSetting.h"

#include "app/settings/SettingsStore.h"
#include "platform/registry/RegistryStore.h"

namespace {

constexpr char kRegistered[] = "Registered";

std::string ClassKey(const QString& progid) { return ("Software\\Classes\\" + progid).toStdString(); }

}  // namespace

QStringList RegisteredListsSetting::Read(const QString& progid)
{
    RegistryStore* store = SettingsStore();
    if (!store) return {};
    const auto text = store->ReadString(ClassKey(progid), kRegistered);
    if (!text) return {};
    // Empty pieces are skipped: "avi||mkv" gives avi and mkv, and an empty string gives an empty
    // list.
    return QString::fromStdString(*text).split('|', Qt::SkipEmptyParts);
}

void RegisteredListsSetting::Write(const QString& progid, const QStringList& extensions)
{
    if (RegistryStore* store = SettingsStore())
        store->WriteString(ClassKey(progid), kRegistered, extensions.join('|').toStdString());
}
