#pragma once
// FFmpeg's file protocol opens a local name with a plain open() and reads it to the end: a FIFO
// keeps it waiting beyond every time-out (and the close after it), a device is read without end.
#include <string>

// True for a name FFmpeg reads through its file protocol ("/path", "file:/path").
bool IsLocalFile(const std::string& url);
// True for a name FFmpeg reads as a local file ("/path", "file:/path") that exists and is no
// regular file once links are followed.
bool IsLocalSpecialFile(const std::string& url);
