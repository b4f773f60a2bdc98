#pragma once
// What a decoder module's exported DllGetClassObject does: hand out a class factory that makes
// `Filter` for the module's own class id, nothing for any other.
#include "platform/com/ClassFactory.h"
#include "platform/dshow/FilterInterfaces.h"

#define ORBISK_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

template <class Filter>
HRESULT ServeClassObject(const CLSID& requested, const CLSID& own, const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (requested != own) return CLASS_E_CLASSNOTAVAILABLE;
    auto factory = MakeCom<ClassFactory>([] {
        ComPtr<Filter> filter = MakeCom<Filter>();
        return ComPtr<IUnknown>(static_cast<IBaseFilter*>(filter.Get()));
    });
    return factory->QueryInterface(riid, out);
}
