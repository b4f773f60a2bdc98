// The module's only export: the class factory of the splitter source filter.
#include "filters/splitter/SplitterFilter.h"
#include "platform/com/ClassFactory.h"

// Builds the splitter's class factory: only CLSID_LAVSplitterSource is served, and each creation
// makes a new SplitterFilter and hands it out through its IBaseFilter base as the IUnknown.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID& clsid, const IID& riid,
                                                                            void** out)
{
    // Cleared first, so the class-id refusal below leaves it null.
    if (!out) return E_POINTER;
    *out = nullptr;
    if (clsid != CLSID_LAVSplitterSource) return CLASS_E_CLASSNOTAVAILABLE;
    auto factory = MakeCom<ClassFactory>([] {
        ComPtr<SplitterFilter> filter = MakeCom<SplitterFilter>();
        return ComPtr<IUnknown>(static_cast<IBaseFilter*>(filter.Get()));
    });
    return factory->QueryInterface(riid, out);
}
