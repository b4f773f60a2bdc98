/*
 * Small POSIX socket helpers for the loopback HTTP test servers: binding a socket, reading a
 * request head and sending a buffer in full.
 */
#include "tests/support/LoopbackSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

int BoundLoopbackSocket(int* port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed address leaves the port at 0, so the kernel chooses a free one, which getsockname
    // reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

std::string ReadRequestHead(int fd)
{
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // Each read waits at most 2000 ms; silence, the end of the connection or an error all give
        // an empty head.
        if (poll(&p, 1, 2000) <= 0) return {};
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got <= 0) return {};
        head.append(buffer, size_t(got));
    }
    return head;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; partial sends
        // advance the pointer and loop.
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}
