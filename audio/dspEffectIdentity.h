#pragma once
// QueryInterface of an effect object: it answers IUnknown and its own interface, nothing else.
#include "platform/com/Unknown.h"

template <class Interface>
HRESULT AnswerEffectInterface(Interface* self, const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    if (AnswerInterface<Interface>(self, riid, out) || AnswerInterface<IUnknown>(self, riid, out)) return S_OK;
    *out = nullptr;
    return E_NOINTERFACE;
}
