#pragma once
// A PulseAudio server of one test's own, which the test may kill and start again on the same socket
// as a crash or an update of the user's server would. Two null sinks, "orbisk_null" (the default)
// and "orbisk_other", each kept at a sound card's pace by a recording of its monitor.
#include <string>
#include <sys/types.h>
#include <vector>

class PrivateSoundServer {
public:
    PrivateSoundServer();
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // Starts the server; its clients' socket appears only once the sinks run at pace, so that what
    // a client plays from then on is heard at once. False when it did not start.
    bool Start();
    // Ends it at once, as a crash does.
    void Kill();

    // For PULSE_SERVER and `pactl -s`.
    std::string Address() const;
    // Runs pactl against the server; true when it succeeded.
    bool Pactl(const std::vector<std::string>& arguments) const;

private:
    pid_t Spawn(const std::vector<std::string>& arguments, bool quiet) const;
    std::string ControlAddress() const;

    std::string dir_;
    pid_t server_ = -1;
    std::vector<pid_t> pacers_;
};
