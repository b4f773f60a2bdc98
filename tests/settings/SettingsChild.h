#pragma once
// Settings checks run in child processes with the per-user hive in a scratch folder: each child
// opens the hive afresh, as a new start of the player does.
#include "platform/registry/RegistryStore.h"
#include "tests/registry/ChildProcess.h"
#include "tests/registry/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

class SettingsTest : public testing::Test {
protected:
    // Runs `body` in a child whose settings folder is ConfigDir(); its standard error is returned.
    std::string InChild(const std::function<void()>& body)
    {
        const ChildResult result = RunInChild(folder_.File("stderr.txt"), [&] {
            setenv("ORBISK_CONFIG_DIR", ConfigDir().c_str(), 1);
            body();
        });
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        return result.standardError;
    }

    // The hive, opened directly, to prepare or check what the settings calls see.
    std::unique_ptr<RegistryStore> Hive()
    {
        std::filesystem::create_directories(ConfigDir());
        std::string error;
        auto store = RegistryStore::Open(HiveFile(), &error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    std::string ConfigDir() const { return folder_.File("config"); }
    std::string HiveFile() const { return ConfigDir() + "/registry.db"; }

    ScratchFolder folder_;
};
