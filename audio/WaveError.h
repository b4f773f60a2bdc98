#pragma once
// What the WAVE reader and writer throw: a message and whether the file broke the format's rules,
// used a format this program does not handle, or could not be read or written at all.
#include <stdexcept>
#include <string>

enum class TWaveErrorKind { Io, Malformed, Unsupported };

class TWaveError : public std::runtime_error {
public:
    TWaveError(TWaveErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

    TWaveErrorKind Kind() const { return kind_; }

private:
    TWaveErrorKind kind_;
};
