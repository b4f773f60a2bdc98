#pragma once
// The socket work of the tests' small web servers on 127.0.0.1.
#include <cstddef>
#include <string>

// A TCP socket bound to a free port of 127.0.0.1 (not yet listening); its port in `port`.
int BoundLoopbackSocket(int* port);

// The request head up to its empty line, or empty when the client goes or says nothing for 2 s.
std::string ReadRequestHead(int fd);

// False when the client went before all of it was sent.
bool WriteAll(int fd, const char* data, size_t size);
inline bool WriteAll(int fd, const std::string& data) { return WriteAll(fd, data.data(), data.size()); }
