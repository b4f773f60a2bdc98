#pragma once
// Runs a piece of a test in a forked process: a process of its own opens its stores afresh (as a
// restart does) and has a standard error of its own to capture.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

struct ChildResult {
    int exitCode = -1;  // 0 when the body ran without a failed expectation
    std::string standardError;
};

// `stderrFile` receives the child's standard error. The child's failures print as usual.
inline ChildResult RunInChild(const std::string& stderrFile, const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
        body();
        std::fflush(nullptr);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    ChildResult result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    std::ifstream in(stderrFile, std::ios::binary);
    result.standardError.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
}
