/*
 * Opens the per-user hive lazily, creating its parent folder first, and keeps the store for the
 * life of the process.
 */
#include "app/settings/SettingsStore.h"

#include "platform/registry/Hives.h"
#include "platform/registry/RegistryStore.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

std::unique_ptr<RegistryStore> OpenUserHive()
{
    const std::string file = UserHivePath();
    std::error_code folderError;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), folderError);
    // Holds the folder error's text; it is replaced by RegistryStore::Open's reason when the
    // folder step succeeds.
    std::string reason = folderError.message();
    std::unique_ptr<RegistryStore> store;
    if (!folderError) store = RegistryStore::Open(file, &reason);
    if (!store)
        std::fprintf(stderr, "Orbisk: the settings cannot be read (%s), running on defaults; the file is %s\n",
                     reason.c_str(), file.c_str());
    return store;
}

}  // namespace

RegistryStore* SettingsStore()
{
    // A function-local static is initialised once, so the open, and any failure message, happens
    // once per process.
    static const std::unique_ptr<RegistryStore> store = OpenUserHive();
    return store.get();
}
