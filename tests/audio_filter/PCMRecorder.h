#pragma once
// A PCM callback that records what the filter hands it and may shorten each buffer.
#include "audio/dspInterfaces.h"
#include "platform/com/RefCounted.h"

#include <vector>

class PCMRecorder final : public IDCDSPFilterPCMCallBack {
public:
    HRESULT QueryInterface(const IID& riid, void** out) override
    {
        if (AnswerInterface<IDCDSPFilterPCMCallBack>(this, riid, out)) return S_OK;
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT OnPCMData(uint8_t* buffer, int32_t size, int32_t* newSize, TDSStream*) override
    {
        seen.assign(buffer, buffer + size);
        *newSize = keepBytes >= 0 ? keepBytes : size;
        return S_OK;
    }
    HRESULT OnMediaTypeChanged(TDSStream* stream) override
    {
        changes.push_back(*stream);
        return S_OK;
    }
    HRESULT OnFlush() override
    {
        ++flushes;
        return S_OK;
    }
    ORBISK_COM_REFCOUNT(PCMRecorder)

public:
    std::vector<uint8_t> seen;       // the last buffer
    std::vector<TDSStream> changes;  // every OnMediaTypeChanged
    int flushes = 0;
    int32_t keepBytes = -1;  // -1 keeps the whole buffer

private:
    ~PCMRecorder() = default;
};
