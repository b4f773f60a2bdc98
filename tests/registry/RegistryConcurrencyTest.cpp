#include "platform/registry/RegistryStore.h"

#include "tests/registry/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kWriters = 2;
constexpr int kValuesEach = 300;

// Exit codes of a writer process.
enum WriterExit { kAllWritten = 0, kOpenFailed = 1, kWriteFailed = 2 };

// Waits until the gate opens so that the writers start together, then opens the (perhaps not yet
// existing) file and writes into a shared key and a key of its own, each value its own transaction.
[[noreturn]] void Writer(int id, const std::string& file, int gate)
{
    char ignored;
    while (read(gate, &ignored, 1) < 0) {
    }
    std::string error;
    auto store = RegistryStore::Open(file, &error);
    if (!store) {
        std::fprintf(stderr, "writer %d: %s\n", id, error.c_str());
        _exit(kOpenFailed);
    }
    const std::string own = "Writers\\W" + std::to_string(id);
    for (int i = 0; i < kValuesEach; ++i) {
        const std::string name = "V" + std::to_string(id) + "_" + std::to_string(i);
        if (!store->WriteInteger("Shared", name, id * 100000 + i) || !store->WriteString(own, name, name))
            _exit(kWriteFailed);
    }
    _exit(kAllWritten);
}

TEST(RegistryConcurrency, TwoProcessesWriteIntoOneFileAtOnceWithoutLosingAnything)
{
    ScratchFolder folder;
    const std::string file = folder.File("registry.db");
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::fflush(nullptr);
    std::vector<pid_t> writers;
    for (int id = 0; id < kWriters; ++id) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(gate[1]);
            Writer(id, file, gate[0]);
        }
        ASSERT_GT(pid, 0);
        writers.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);  // end of file on the pipe releases every writer at once

    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kAllWritten);
    }

    std::string error;
    auto store = RegistryStore::Open(file, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->ValueNames("Shared").size(), size_t(kWriters * kValuesEach));
    for (int id = 0; id < kWriters; ++id) {
        const std::string own = "Writers\\W" + std::to_string(id);
        EXPECT_EQ(store->ValueNames(own).size(), size_t(kValuesEach));
        for (int i = 0; i < kValuesEach; ++i) {
            const std::string name = "V" + std::to_string(id) + "_" + std::to_string(i);
            EXPECT_EQ(store->ReadInteger("Shared", name), id * 100000 + i);
            EXPECT_EQ(store->ReadString(own, name), name);
        }
    }
}

}  // namespace
