#pragma once
// IUnknown: every interface derives from it and names its identifier in a static member `iid`.
// Interfaces are abstract classes whose virtual methods keep the slot order of their Windows
// counterparts. Text crosses interfaces as UTF-8 std::string.
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#include <cstdint>

struct IUnknown {
    static constexpr IID iid = MakeGuid("{00000000-0000-0000-C000-000000000046}");
    virtual HRESULT QueryInterface(const IID& riid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;  // objects die through Release only
};

template <class I>
constexpr const IID& IidOf()
{
    return I::iid;
}

// Answers a QueryInterface for interface I of `self` when riid names it; AddRefs on success.
template <class I, class T>
bool AnswerInterface(T* self, const IID& riid, void** out)
{
    if (riid != I::iid) return false;
    I* iface = static_cast<I*>(self);
    iface->AddRef();
    *out = iface;
    return true;
}
