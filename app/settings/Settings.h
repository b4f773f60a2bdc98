#pragma once
// The player's settings in the per-user hive: integers in the video and audio keys, the main
// window's position, and resume points of media under the resume key. Application thread.
// When the hive cannot be opened the player runs on defaults: reads keep the caller's value and
// writes are dropped.
#include "app/settings/SettingsKeys.h"

#include <cstdint>
#include <string>

enum class SettingsKey { Video, Audio };

// Reads the integer into `value` when the key and the value exist (else `value` keeps the caller's
// default); true when `value` is not 0 afterwards. False when the key cannot be opened.
bool ReadSetting(const std::string& name, SettingsKey key, int32_t& value);
// Creates the key when missing; failures are ignored.
void WriteSetting(const std::string& name, int32_t value, SettingsKey key);

// "LastX" and "LastY" of the video key, 0 when missing; true when x + y is not 0.
bool ReadWindowPos(int32_t& x, int32_t& y);

// Stores the position under the path as 32 upper-case hexadecimal digits; failures are ignored.
void SaveResumePoint(const std::string& path, int64_t positionMs);
// The stored position for exactly this path text, removed when not 0. A text that does not convert
// as a hexadecimal 32-bit integer counts as 0 and stays. 0 when there is none.
int64_t TakeResumePoint(const std::string& path);
