// The settings' reading of stored values, whatever another program or a damaged file left in the
// hive: a byte of the input picks the column's storage class, four more the type code, the rest
// is the data. The same value stands as an audio setting and as a resume point.
#include "app/settings/Settings.h"
#include "app/settings/SettingsStore.h"
#include "platform/registry/RegistryStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr char kName[] = "Volume";
constexpr char kResumePath[] = "/media/clip.mkv";

// A folder made for the process and removed when it ends.
struct ScratchFolder {
    ScratchFolder()
    {
        if (!mkdtemp(path)) std::abort();
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    char path[64] = "/tmp/orbisk-fuzz-settings-XXXXXX";
};

// The hive in a folder of its own, and a second connection that writes rows as they come.
sqlite3* Hive()
{
    static const ScratchFolder scratch;
    static sqlite3* const db = [] {
        const std::string folder = scratch.path;
        setenv("ORBISK_CONFIG_DIR", folder.c_str(), 1);
        if (!SettingsStore()) std::abort();
        sqlite3* raw = nullptr;
        if (sqlite3_open((folder + "/registry.db").c_str(), &raw) != SQLITE_OK) std::abort();
        return raw;
    }();
    return db;
}

void Bind(sqlite3_stmt* statement, int column, const uint8_t* data, size_t size)
{
    const uint8_t storage = size > 0 ? data[0] % 5 : 4;
    int32_t type = 0;
    if (size >= 5) std::memcpy(&type, data + 1, 4);
    const uint8_t* payload = size > 5 ? data + 5 : data;
    const size_t bytes = size > 5 ? size - 5 : 0;
    sqlite3_bind_int(statement, 1, type);
    int64_t number = 0;
    double real = 0;
    switch (storage) {
    case 0:
        std::memcpy(&number, payload, std::min(bytes, sizeof number));
        sqlite3_bind_int64(statement, column, number);
        break;
    case 1:
        sqlite3_bind_text(statement, column, reinterpret_cast<const char*>(payload), int(bytes), SQLITE_TRANSIENT);
        break;
    case 2: sqlite3_bind_blob(statement, column, payload, int(bytes), SQLITE_TRANSIENT); break;
    case 3:
        std::memcpy(&real, payload, std::min(bytes, sizeof real));
        sqlite3_bind_double(statement, column, real);
        break;
    default: sqlite3_bind_null(statement, column); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sqlite3* db = Hive();
    RegistryStore& store = *SettingsStore();
    store.WriteInteger(kAudioKey, kName, 0);
    store.WriteString(kResumeKey, kResumePath, "0");
    sqlite3_stmt* update = nullptr;
    if (sqlite3_prepare_v2(db, "UPDATE vals SET type = ?1, data = ?2", -1, &update, nullptr) != SQLITE_OK) std::abort();
    Bind(update, 2, data, size);
    sqlite3_step(update);
    sqlite3_finalize(update);

    int32_t value = 100;
    ReadSetting(kName, SettingsKey::Audio, value);
    TakeResumePoint(kResumePath);
    store.ReadString(kAudioKey, kName);
    store.TypeOf(kAudioKey, kName);
    store.ValueNames(kAudioKey);
    return 0;
}
