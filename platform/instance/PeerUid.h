#pragma once
// The user at the other end of a connected local socket, as the kernel tells it (SO_PEERCRED),
// so a command line goes to no other user's process.
#include <QtGlobal>

#include <optional>

#include <sys/types.h>

// Nothing when the descriptor is not a connected local socket.
std::optional<uid_t> PeerUid(qintptr socketDescriptor);
