/*
 * Runs a PulseAudio server inside a temporary folder of its own, with two null sinks and a `parec`
 * recorder on each sink's monitor. The constructor creates the folder tree. `Start` spawns the
 * server with only a control socket, polls that socket until it accepts connections, sets the
 * defaults through `pactl` and starts the recorders. It then waits, and only after that loads the
 * clients' native socket, so `Address` answers only once the sinks run at pace. `Kill` ends the
 * server and the recorders with SIGKILL and reaps them; the destructor calls it and then deletes
 * the folder. `Spawn` gives every child an environment whose home, runtime, config and state paths
 * all point into that folder.
 */
#include "tests/audio_out/PrivateSoundServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The first entry becomes the default sink, and its monitor the default source; each entry gets a
// null sink and a pacer.
constexpr const char* kSinks[] = {"orbisk_null", "orbisk_other"};

// True when a Unix stream `connect` to `path` succeeds, that is, when something listens there; the
// `- 1` keeps the terminating zero even for an over-long path.
bool Answers(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answered;
}

// Reaping after the kill leaves no zombie; resetting to -1 makes a second call do nothing, and a
// pid of zero or less (never started, or failed) is skipped.
void EndProcess(pid_t& pid)
{
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

}  // namespace

PrivateSoundServer::PrivateSoundServer()
{
    // `mkdtemp` rewrites the Xs in place; on failure `dir_` stays empty, and `Start` then refuses
    // to run.
    char pattern[] = "/tmp/orbisk-sound-server-XXXXXX";
    if (mkdtemp(pattern)) dir_ = pattern;
    for (const char* sub : {"home", "runtime", "state", "config"})
        std::filesystem::create_directories(dir_ + "/" + sub);
    // Owner-only access, as the XDG base directory rules require of a runtime directory.
    std::filesystem::permissions(dir_ + "/runtime", std::filesystem::perms::owner_all);
}

PrivateSoundServer::~PrivateSoundServer()
{
    Kill();
    std::error_code ignored;
    // The `error_code` overload keeps a failed removal from throwing out of a destructor.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

// The native socket, which is loaded last in `Start`.
std::string PrivateSoundServer::Address() const { return "unix:" + dir_ + "/native"; }

// The socket loaded at startup; `pactl` and `parec` use it before clients can connect.
std::string PrivateSoundServer::ControlAddress() const { return "unix:" + dir_ + "/control"; }

pid_t PrivateSoundServer::Spawn(const std::vector<std::string>& arguments, bool quiet) const
{
    // Folders of its own, so that it finds neither the shared test server nor the user's.
    std::vector<std::string> environment = {
        "HOME=" + dir_ + "/home", "XDG_RUNTIME_DIR=" + dir_ + "/runtime", "XDG_CONFIG_HOME=" + dir_ + "/config",
        "PULSE_RUNTIME_PATH=" + dir_ + "/runtime/pulse", "PULSE_STATE_PATH=" + dir_ + "/state"};
    // `PATH` is copied so that `posix_spawnp` can find `pactl`, `parec` and `pulseaudio` by name;
    // nothing else from the parent's environment is passed on.
    if (const char* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
    std::vector<char*> envp, argv;
    // The pointers refer into `environment`'s strings, which live until this function returns and
    // so outlast `posix_spawnp`.
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    // `posix_spawnp` reports failure through its return value; forcing -1 lets callers test `pid >
    // 0`.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool PrivateSoundServer::Pactl(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command = {"pactl", "-s", ControlAddress()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t pid = Spawn(command, true);
    int status = 0;
    // Succeeds only when the child started and exited normally with status 0; a death by signal
    // counts as failure.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PrivateSoundServer::Start()
{
    if (dir_.empty()) return false;
    // Any earlier server and its pacers are ended first, so a restart reuses the same folder and
    // socket paths.
    Kill();
    // `-n` skips the default startup script, so only the modules loaded here exist.
    std::vector<std::string> command = {
        "pulseaudio",          "-n",
        "--system=false",      "--daemonize=no",
        "--exit-idle-time=-1", "--use-pid-file=no",
        "--realtime=no",       "--high-priority=no",
        "--log-target=stderr", "--load=module-native-protocol-unix auth-anonymous=1 socket=" + dir_ + "/control"};
    for (const char* sink : kSinks)
        command.push_back(std::string("--load=module-null-sink format=float32le rate=48000 channels=2 sink_name=") +
                          sink);
    server_ = Spawn(command, true);
    if (server_ <= 0) return false;
    // Polls every 20 ms for up to 10 s, and stops early if `waitpid` with `WNOHANG` shows the
    // server has already exited.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!Answers(dir_ + "/control")) {
        if (std::chrono::steady_clock::now() > deadline || waitpid(server_, nullptr, WNOHANG) == server_) {
            server_ = -1;
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    // A default source of its own, so that recordings stay on their monitors when the default sink
    // changes (the server moves what follows the default).
    Pactl({"set-default-sink", kSinks[0]});
    Pactl({"set-default-source", std::string(kSinks[0]) + ".monitor"});
    // A failed spawn pushes -1, which `EndProcess` later skips.
    for (const char* sink : kSinks)
        pacers_.push_back(Spawn({"parec", "-s", ControlAddress(), std::string("--device=") + sink + ".monitor",
                                 "--latency-msec=10", "--raw"},
                                true));
    // An idle null sink renders two seconds ahead; the block it began with must pass before the
    // pacers set its step (tests/support/pulse-server.sh waits the same).
    std::this_thread::sleep_for(2500ms);
    // The result of `Start` is whether this last `load-module` succeeded.
    return Pactl({"load-module", "module-native-protocol-unix", "auth-anonymous=1", "socket=" + dir_ + "/native"});
}

void PrivateSoundServer::Kill()
{
    EndProcess(server_);
    // Clearing the list keeps a later `Start` from piling pids onto old ones.
    for (pid_t& pacer : pacers_) EndProcess(pacer);
    pacers_.clear();
}
