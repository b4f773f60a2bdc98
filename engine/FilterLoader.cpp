/*
 * Creates filter objects from module files without registration: the module is opened with dlopen,
 * its exported DllGetClassObject gives a class factory, and the factory makes an IBaseFilter.
 * LoadFilterFromFile opens the module on every call, while PreloadModule and LoadFilterCached
 * share a handle held by the caller, so the module opens once and a failed open is tried again on
 * the next call.
 */
#include "engine/FilterLoader.h"

#include "platform/com/ClassFactory.h"

#include <dlfcn.h>

namespace {

HRESULT CreateFromModule(void* module, const CLSID& clsid, ComPtr<IBaseFilter>& filter)
{
    const auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(module, kDllGetClassObjectSymbol));
    if (!getClassObject) return CLASS_E_CLASSNOTAVAILABLE;
    ComPtr<IClassFactory> factory;
    HRESULT hr = getClassObject(clsid, IClassFactory::iid, factory.PutVoid());
    if (FAILED(hr)) return hr;
    if (!factory) return E_UNEXPECTED;
    return factory->CreateInstance(nullptr, IBaseFilter::iid, filter.PutVoid());
}

void* OpenModule(const std::string& path)
{
    // RTLD_LOCAL keeps each module's copy of the base classes to itself.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

HRESULT LoadFilterFromFile(const std::string& path, const CLSID& clsid, ComPtr<IBaseFilter>& filter)
{
    filter = nullptr;
    void* module = OpenModule(path);
    // kModuleNotLoaded is 1, which counts as success by the HRESULT sign rule, so callers must
    // compare with S_OK rather than use FAILED.
    if (!module) return kModuleNotLoaded;
    return CreateFromModule(module, clsid, filter);
}

void PreloadModule(const std::string& path, ModuleHandle& module)
{
    if (module == 0) module = reinterpret_cast<ModuleHandle>(OpenModule(path));
}

HRESULT LoadFilterCached(const std::string& path, const CLSID& clsid, ComPtr<IBaseFilter>& filter, ModuleHandle& module)
{
    filter = nullptr;
    if (module == 0) module = reinterpret_cast<ModuleHandle>(OpenModule(path));
    if (module == 0) return E_FAIL;
    const HRESULT hr = CreateFromModule(reinterpret_cast<void*>(module), clsid, filter);
    if (SUCCEEDED(hr) && !filter) return E_FAIL;
    return hr;
}
