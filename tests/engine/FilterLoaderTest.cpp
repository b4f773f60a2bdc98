/*
 * Tests the two module loaders: failing modules or classes return their own code and leave no
 * filter, a good module yields a filter of the requested class, and the cached loader keeps the
 * module in the caller's slot and reuses it. The file-based loader separates an unloadable path
 * from a missing class, while the cached loader returns E_FAIL for an unloadable path.
 */
#include "engine/FilterLoader.h"

#include <gtest/gtest.h>

namespace {

// Must equal the class that the test filter module serves.
constexpr CLSID kTestFilterClass = MakeGuid("{0B7A1D52-3C44-4E0F-9A61-2F5D8C7E4B10}");
// A class the test module does not serve, so its factory entry returns CLASS_E_CLASSNOTAVAILABLE.
constexpr CLSID kOtherClass = MakeGuid("{9D3E6F01-1111-4222-8333-444455556666}");

struct LoadCase {
    const char* module;
    CLSID clsid;
    HRESULT fromFile;  // LoadFilterFromFile
    HRESULT cached;    // LoadFilterCached
};

class LoadFailures : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadFailures, GiveTheirResultAndNoFilter)
{
    const LoadCase& c = GetParam();
    ComPtr<IBaseFilter> filter;
    EXPECT_EQ(LoadFilterFromFile(c.module, c.clsid, filter), c.fromFile);
    EXPECT_FALSE(filter);
    // A slot of 0 means no module is held yet.
    ModuleHandle slot = 0;
    EXPECT_EQ(LoadFilterCached(c.module, c.clsid, filter, slot), c.cached);
    EXPECT_FALSE(filter);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, LoadFailures,
    testing::Values(LoadCase{"/nonexistent/Filters/LAVSplitter.ax", kTestFilterClass, kModuleNotLoaded, E_FAIL},
                    LoadCase{NOT_A_MODULE, kTestFilterClass, kModuleNotLoaded, E_FAIL},
                    LoadCase{MODULE_WITHOUT_ENTRY, kTestFilterClass, CLASS_E_CLASSNOTAVAILABLE,
                             CLASS_E_CLASSNOTAVAILABLE},
                    LoadCase{TEST_MODULE, kOtherClass, CLASS_E_CLASSNOTAVAILABLE, CLASS_E_CLASSNOTAVAILABLE}));

TEST(FilterLoader, CreatesTheFilterOfTheClass)
{
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(LoadFilterFromFile(TEST_MODULE, kTestFilterClass, filter), S_OK);
    ASSERT_TRUE(filter);
    CLSID clsid;
    filter->GetClassID(&clsid);
    EXPECT_EQ(clsid, kTestFilterClass);
}

TEST(FilterLoader, CachedLoadKeepsTheModuleAndMakesAFilterEachTime)
{
    ModuleHandle slot = 0;
    ComPtr<IBaseFilter> first, second;
    ASSERT_EQ(LoadFilterCached(TEST_MODULE, kTestFilterClass, first, slot), S_OK);
    const ModuleHandle kept = slot;
    // A successful cached load leaves a non-zero handle in the slot.
    EXPECT_NE(kept, 0u);
    // The path no longer matters once the module is held.
    ASSERT_EQ(LoadFilterCached("/nonexistent/moved.ax", kTestFilterClass, second, slot), S_OK);
    EXPECT_EQ(slot, kept);
    EXPECT_TRUE(first && second);
    // The module is shared, but each call creates a separate filter.
    EXPECT_NE(first.Get(), second.Get());
}

}  // namespace
