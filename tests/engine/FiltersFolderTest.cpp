// Where the program finds its filter modules: the build folder's "Filters/" beside the program,
// else the installed library folder named relative to the program's folder.
#include "engine/FiltersFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary root containing usr/bin, removed afterwards, so folder lookups
// see only what the test creates.
class FiltersFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orbisk-filters-XXXXXX").string();
        // mkdtemp fills in the X's in place and creates the folder; it returns null on failure.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "usr/bin");
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

    fs::path root_;
};

TEST_F(FiltersFolderTest, InstalledProgramFindsTheLibraryFolderFromItsOwnFolder)
{
    struct Case {
        const char* relative;
        const char* expected;
    };
    // The relative library path may carry a trailing slash or not, and so may the program folder.
    // The result always ends in a slash and is returned even though these tests never create the
    // library folder.
    for (const Case& c : {Case{"../lib/x86_64-linux-gnu/orbisk/Filters", "usr/lib/x86_64-linux-gnu/orbisk/Filters/"},
                          Case{"../lib/orbisk/Filters", "usr/lib/orbisk/Filters/"},
                          Case{"../lib/orbisk/Filters/", "usr/lib/orbisk/Filters/"}}) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(FiltersDirBeside(Path("usr/bin"), c.relative), Path(c.expected));
        EXPECT_EQ(FiltersDirBeside(Path("usr/bin/"), c.relative), Path(c.expected));
    }
}

TEST_F(FiltersFolderTest, FiltersFolderBesideTheProgramWinsAsInTheBuildFolder)
{
    // When both folders exist, the one beside the program is chosen.
    fs::create_directories(root_ / "usr/bin/Filters");
    fs::create_directories(root_ / "usr/lib/orbisk/Filters");
    EXPECT_EQ(FiltersDirBeside(Path("usr/bin"), "../lib/orbisk/Filters"), Path("usr/bin/Filters/"));
}

TEST_F(FiltersFolderTest, AFileNamedFiltersBesideTheProgramIsNoModuleFolder)
{
    // A regular file named Filters does not count, so the lookup falls back to the library folder.
    std::ofstream(root_ / "usr/bin/Filters") << "not a folder";
    EXPECT_EQ(FiltersDirBeside(Path("usr/bin"), "../lib/orbisk/Filters"), Path("usr/lib/orbisk/Filters/"));
}

}  // namespace
