/*
 * Checks where the user and machine registry files are placed. Each case sets or clears
 * ORBISK_CONFIG_DIR, XDG_CONFIG_HOME and HOME for its own scope and restores them afterwards.
 */
#include "platform/registry/Hives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

struct HiveCase {
    const char* what;
    std::optional<std::string> configDir, xdgConfigHome, home;
    std::string expected;
};

// Sets or clears an environment variable for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        // Copies the old value before setenv can change the memory that getenv pointed at.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Hives, UserHiveFollowsTheOverrideThenTheBaseDirectoryThenHome)
{
    // An empty override counts as unset, and a relative XDG_CONFIG_HOME is passed over in favour
    // of HOME/.config.
    const HiveCase cases[] = {
        {"override", "/tmp/o", "/x", "/h", "/tmp/o/registry.db"},
        {"empty override", "", "/x", "/h", "/x/orbisk/registry.db"},
        {"xdg", {}, "/x", "/h", "/x/orbisk/registry.db"},
        {"relative xdg", {}, "x", "/h", "/h/.config/orbisk/registry.db"},
        {"home", {}, {}, "/h", "/h/.config/orbisk/registry.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnvironment configDir("ORBISK_CONFIG_DIR", c.configDir);
        ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(UserHivePath(), c.expected);
    }
}

TEST(Hives, MachineHiveIsUnderEtc) { EXPECT_EQ(MachineHivePath(), "/etc/orbisk/registry.db"); }

}  // namespace
