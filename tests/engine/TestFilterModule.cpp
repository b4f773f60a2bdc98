// A filter module for the loader tests: one class, a filter without pins.
#include "platform/com/ClassFactory.h"
#include "platform/dshow/base/BaseFilter.h"

namespace {

// Must match the class id that the loader tests ask for.
constexpr CLSID kTestFilterClass = MakeGuid("{0B7A1D52-3C44-4E0F-9A61-2F5D8C7E4B10}");

class EmptyFilter final : public TBCBaseFilter {
public:
    EmptyFilter() : TBCBaseFilter(kTestFilterClass, "Empty") {}
    int GetPinCount() override { return 0; }
    TBCBasePin* GetPin(int) override { return nullptr; }
};

}  // namespace

// out is cleared before any check that can fail, and only one class is served. Each call builds a
// new factory whose creator makes a new EmptyFilter per instance. The factory answers the
// requested interface, and its QueryInterface result is returned.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID& clsid, const IID& riid,
                                                                            void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (clsid != kTestFilterClass) return CLASS_E_CLASSNOTAVAILABLE;
    const auto factory =
        MakeCom<ClassFactory>([] { return ComPtr<IUnknown>::Attach(static_cast<IBaseFilter*>(new EmptyFilter)); });
    return factory->QueryInterface(riid, out);
}
