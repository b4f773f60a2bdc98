#pragma once
// An exclusive flock on a file, held while the object lives. The kernel drops it when the
// process ends however it ends, so a crashed holder leaves no lock behind.
#include <QString>

#include <optional>

class LockFile {
public:
    // Nothing when another process holds the lock (or the file cannot be opened).
    static std::optional<LockFile> TryLock(const QString& path);

    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&&) = delete;
    LockFile(const LockFile&) = delete;
    ~LockFile();

private:
    explicit LockFile(int fd) : fd_(fd) {}
    int fd_;
};
