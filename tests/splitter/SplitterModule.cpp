/*
 * Opens LAVSplitter.ax from the test filters directory with dlopen and resolves its
 * DllGetClassObject. When either step fails, error_ keeps dlerror's text or a message. Loaded
 * reports only whether the entry was found.
 */
#include "SplitterModule.h"

#include "engine/FilterLoader.h"
#include "filters/splitter/LavSplitterSettings.h"

#include <dlfcn.h>

SplitterModule::SplitterModule()
{
    const std::string path = std::string(ORBISK_TEST_FILTERS_DIR) + "/LAVSplitter.ax";
    // RTLD_NOW resolves every symbol at once, so a missing dependency fails here and not on the
    // first call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        error_ = dlerror();
        return;
    }
    entry_ = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle_, kDllGetClassObjectSymbol));
    if (!entry_) error_ = "no DllGetClassObject in " + path;
}

SplitterModule::~SplitterModule()
{
    if (handle_) dlclose(handle_);
}

void* SplitterModule::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

HRESULT SplitterModule::GetClassObject(const CLSID& clsid, const IID& riid, void** out) const
{
    return entry_ ? entry_(clsid, riid, out) : E_FAIL;
}

ComPtr<IBaseFilter> SplitterModule::CreateSplitter() const
{
    ComPtr<IBaseFilter> filter;
    // Goes through the engine's own loader rather than handle_, and its result is not checked
    // here.
    LoadFilterFromFile(std::string(ORBISK_TEST_FILTERS_DIR) + "/LAVSplitter.ax", CLSID_LAVSplitterSource, filter);
    return filter;
}
