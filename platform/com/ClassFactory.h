#pragma once
// Class factories and the entry point of a filter module.
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"

#include <functional>

struct IClassFactory : IUnknown {
    static constexpr IID iid = MakeGuid("{00000001-0000-0000-C000-000000000046}");
    // `outer` must be null: aggregation is not supported.
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& riid, void** out) = 0;
    virtual HRESULT LockServer(bool lock) = 0;
};

// The symbol every filter module exports.
using DllGetClassObjectFn = HRESULT (*)(const CLSID& clsid, const IID& riid, void** out);
inline constexpr const char* kDllGetClassObjectSymbol = "DllGetClassObject";

// A factory that makes objects with a creation function returning an owned IUnknown.
class ClassFactory final : public IClassFactory {
public:
    using Creator = std::function<ComPtr<IUnknown>()>;
    explicit ClassFactory(Creator create) : create_(std::move(create)) {}

    HRESULT QueryInterface(const IID& riid, void** out) override
    {
        if (!out) return E_POINTER;
        if (AnswerInterface<IClassFactory>(this, riid, out) ||
            (riid == IUnknown::iid && AnswerInterface<IClassFactory>(this, IClassFactory::iid, out)))
            return S_OK;
        *out = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT CreateInstance(IUnknown* outer, const IID& riid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        ComPtr<IUnknown> object;
        try {
            object = create_();
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        if (!object) return E_OUTOFMEMORY;
        return object->QueryInterface(riid, out);
    }

    HRESULT LockServer(bool) override { return S_OK; }

    ORBISK_COM_REFCOUNT(ClassFactory)

private:
    ~ClassFactory() = default;
    Creator create_;
};
