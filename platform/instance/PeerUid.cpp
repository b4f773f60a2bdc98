#include "platform/instance/PeerUid.h"

#include <sys/socket.h>

// Asks the kernel, through SO_PEERCRED, for the user id the socket's peer had when the connection
// was made.
std::optional<uid_t> PeerUid(qintptr socketDescriptor)
{
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return credentials.uid;
}
