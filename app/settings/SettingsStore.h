#pragma once
// The per-user hive, opened at the first use in the process. When it cannot be opened, one line
// on standard error says so and where the file is, and every later call returns nullptr.
class RegistryStore;

RegistryStore* SettingsStore();
