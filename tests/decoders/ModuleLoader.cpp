#include "ModuleLoader.h"

#include "platform/com/ClassFactory.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

ComPtr<IBaseFilter> CreateFilterFromModule(const std::string& fileName, const CLSID& clsid)
{
    const std::string path = std::string(ORBISK_TEST_FILTERS_DIR) + "/" + fileName;
    // Kept loaded: filters made by it may live until the process ends.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
        return nullptr;
    }
    auto entry = reinterpret_cast<DllGetClassObjectFn>(dlsym(module, kDllGetClassObjectSymbol));
    if (!entry) {
        ADD_FAILURE() << path << " exports no " << kDllGetClassObjectSymbol;
        return nullptr;
    }
    ComPtr<IClassFactory> factory;
    ComPtr<IBaseFilter> filter;
    if (FAILED(entry(clsid, IClassFactory::iid, factory.PutVoid())) || !factory ||
        FAILED(factory->CreateInstance(nullptr, IBaseFilter::iid, filter.PutVoid()))) {
        ADD_FAILURE() << path << " makes no filter of class " << clsid.ToString();
        return nullptr;
    }
    return filter;
}
