/*
 * Loads a filter of the given class from a module under ORBISK_TEST_FILTERS_DIR. On failure it
 * adds a non-fatal test failure naming the path, class and code.
 */
#include "ModuleLoader.h"

#include "engine/FilterLoader.h"

#include <gtest/gtest.h>

ComPtr<IBaseFilter> CreateFilterFromModule(const std::string& fileName, const CLSID& clsid)
{
    const std::string path = std::string(ORBISK_TEST_FILTERS_DIR) + "/" + fileName;
    ComPtr<IBaseFilter> filter;
    const HRESULT hr = LoadFilterFromFile(path, clsid, filter);
    if (hr != S_OK || !filter) ADD_FAILURE() << path << " makes no filter of class " << clsid.ToString() << ": " << hr;
    return filter;
}
