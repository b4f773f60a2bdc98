/*
 * Reads and writes the player's integers, window position and resume points through SettingsStore;
 * each function does nothing, or returns its default, when the store is unavailable. Resume points
 * are written as fixed-width hexadecimal text, and TakeResumePoint parses that text with
 * ParseHex32.
 */
#include "app/settings/Settings.h"

#include "app/settings/SettingsStore.h"
#include "platform/registry/RegistryStore.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Every key that is not Video maps to the audio key.
const char* KeyPath(SettingsKey key) { return key == SettingsKey::Video ? kVideoKey : kAudioKey; }

// The stored text read as a hexadecimal 32-bit integer: hex digits only, any number of leading
// zeros, at most 32 significant bits (which are taken as signed).
bool ParseHex32(const std::string& text, int32_t& value)
{
    if (text.empty()) return false;
    uint64_t result = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else return false;
        result = result * 16 + digit;
        // Checked after each digit, so leading zeros never count and the 64-bit accumulator cannot
        // overflow: "100000000" fails.
        if (result > UINT32_MAX) return false;
    }
    // Values from 0x80000000 up become negative: "FFFFFFFF" gives -1.
    value = static_cast<int32_t>(static_cast<uint32_t>(result));
    return true;
}

}  // namespace

bool ReadSetting(const std::string& name, SettingsKey key, int32_t& value)
{
    RegistryStore* store = SettingsStore();
    if (!store || !store->KeyExists(KeyPath(key))) return false;
    if (auto stored = store->ReadInteger(KeyPath(key), name)) value = *stored;
    // The result reflects `value` after the read, so a caller's non-zero default gives true even
    // when nothing is stored.
    return value != 0;
}

void WriteSetting(const std::string& name, int32_t value, SettingsKey key)
{
    if (RegistryStore* store = SettingsStore()) store->WriteInteger(KeyPath(key), name, value);
}

bool ReadWindowPos(int32_t& x, int32_t& y)
{
    x = 0;
    y = 0;
    if (RegistryStore* store = SettingsStore()) {
        x = store->ReadInteger(kVideoKey, kLastXValue).value_or(0);
        y = store->ReadInteger(kVideoKey, kLastYValue).value_or(0);
    }
    // The sum of two 32-bit integers, wrapping as the stored type does.
    return static_cast<uint32_t>(x) + static_cast<uint32_t>(y) != 0;
}

void SaveResumePoint(const std::string& path, int64_t positionMs)
{
    RegistryStore* store = SettingsStore();
    if (!store) return;
    char text[33];
    // 90000 ms is stored as "15F90" padded with zeros to 32 digits, and TakeResumePoint reads it
    // back as 90000.
    std::snprintf(text, sizeof text, "%032" PRIX64, static_cast<uint64_t>(positionMs));
    store->WriteString(kResumeKey, path, text);
}

int64_t TakeResumePoint(const std::string& path)
{
    RegistryStore* store = SettingsStore();
    if (!store) return 0;
    const auto text = store->ReadString(kResumeKey, path);
    int32_t position = 0;
    if (!text || !ParseHex32(*text, position)) return 0;
    // A stored 0 stays in place; a non-zero point is taken once and then removed.
    if (position != 0) store->DeleteValue(kResumeKey, path);
    return position;
}
