#pragma once
// Where the hives live. The per-user hive is registry.db in ORBISK_CONFIG_DIR when that is set,
// else in $XDG_CONFIG_HOME/orbisk (XDG_CONFIG_HOME defaulting to ~/.config); the machine hive is
// /etc/orbisk/registry.db.
#include <string>

std::string UserHivePath();
// The user's own folder of the program, where the hive is: the keys file lives there too.
std::string UserConfigFolder();
std::string MachineHivePath();
