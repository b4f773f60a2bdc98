/*
 * Implements an audio DSP transform filter that passes audio from its active input pin to one
 * output and runs the effect chain fFilters over PCM buffers. AcceptInputType records the format
 * as a TDSStream, and StartStreaming or a format change re-initialises the chain. Transform copies
 * each input sample, applies any new format, runs the chain and the PCM callback through RunChain,
 * restamps times when the length changes and applies the optional delay. CheckConnect refuses some
 * peers, and can refuse a second DSP filter upstream. The optional registration in GraphRegistry
 * is made on an output connection and revoked when the filter leaves its graph or is destroyed.
 */
#include "audio/DSFilter.h"

#include "audio/dspGraphRegistry.h"
#include "audio/dspHostProcess.h"

#include <algorithm>
#include <cstring>

namespace {

// Counts live filters; each filter takes the incremented value as fThisInstance, so numbers can
// repeat once a filter is destroyed.
std::atomic<int32_t> gInstanceCount{0};

// Steps of the type check shared by CheckInputType and CheckTransform.
HRESULT CheckTypeFamily(const AM_MEDIA_TYPE* type)
{
    if (!type) return E_POINTER;
    if (type->majortype != MEDIATYPE_Audio) return VFW_E_INVALIDMEDIATYPE;
    // GUID_NULL is accepted too, leaving the sample format to the wave header.
    if (type->subtype != MEDIASUBTYPE_PCM && type->subtype != MEDIASUBTYPE_DOLBY_AC3_SPDIF &&
        type->subtype != MEDIASUBTYPE_IEEE_FLOAT && type->subtype != GUID_NULL)
        return VFW_E_INVALIDSUBTYPE;
    // Only a WAVEFORMATEX-style format block is accepted, which AcceptInputType then reads.
    if (type->formattype != FORMAT_WaveFormatEx) return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

bool IsExtensibleFloat(const AM_MEDIA_TYPE& type)
{
    const auto* extensible = type.FormatAs<WAVEFORMATEXTENSIBLE>();
    return extensible && extensible->SubFormat == KSDATAFORMAT_SUBTYPE_IEEE_FLOAT;
}

// Walks upstream from `output` (an output pin) looking for a DSP filter other than `self`.
bool DSPFilterUpstreamOf(IPin* output, const IDCDSPFilterInterface* self, int depth = 0)
{
    PIN_INFO info;
    // The depth cap of 64 ends the walk on cycles or very long chains, with a false result.
    if (depth > 64 || !output || FAILED(output->QueryPinInfo(&info)) || !info.pFilter) return false;
    // The filter that owns the pin counts only when it is a DSP filter other than `self`.
    if (const auto dsp = info.pFilter.As<IDCDSPFilterInterface>(); dsp && dsp.Get() != self) return true;
    std::vector<ComPtr<IPin>> pins;
    if (FAILED(info.pFilter->EnumPins(&pins))) return false;
    for (const auto& pin : pins) {
        PIN_DIRECTION direction = PINDIR_OUTPUT;
        ComPtr<IPin> upstream;
        // The walk goes on through each input pin of that filter to the output pin it is connected
        // to.
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_INPUT &&
            SUCCEEDED(pin->ConnectedTo(upstream.Put())) && DSPFilterUpstreamOf(upstream.Get(), self, depth + 1))
            return true;
    }
    return false;
}

int64_t TimeOfBytes(int64_t length, const TDSStream& stream)
{
    // Bytes become time units through the frame size: 17640 bytes of 16-bit stereo at 44100 Hz
    // give a tenth of kUnitsPerSecond. The caller guarantees Channels > 0 and Bits >= 8.
    return length * kUnitsPerSecond / stream.Channels / (stream.Bits / 8) / stream.Frequency;
}

}  // namespace

TDCDSPFilter::TDCDSPFilter(std::string objectName)
    : TBCTransformFilter(CLSID_DCDSPFilter, std::move(objectName)), fThisInstance(++gInstanceCount)
{
}

TDCDSPFilter::~TDCDSPFilter()
{
    // Any registration in GraphRegistry is revoked before the count drops.
    RevokeGraph();
    --gInstanceCount;
}

std::unique_ptr<TBCTransformInputPin> TDCDSPFilter::CreateInputPin()
{
    // Every input pin is listed in fPinList under the filter lock; without stream switching the
    // newest pin becomes the active one.
    auto pin = std::make_unique<TDCDSPFilterInputPin>(this, 0, false);
    std::lock_guard lock(FilterLock());
    fPinList.push_back(pin.get());
    if (!fEnableStreamSwitching) fActivePin = pin.get();
    return pin;
}

int TDCDSPFilter::GetPinCount()
{
    InputPin();  // makes the first two pins
    std::lock_guard lock(FilterLock());
    return int(fPinList.size()) + 1;
}

TBCBasePin* TDCDSPFilter::GetPin(int index)
{
    // Pin order: index 0 is the first input pin, index 1 the output, and index n ≥ 2 is
    // fPinList[n-1], so fPinList.size()+1 pins in all.
    if (index == 1) return OutputPin();
    InputPin();
    std::lock_guard lock(FilterLock());
    if (index == 0) return fPinList.front();
    if (index < 2 || size_t(index) > fPinList.size()) return nullptr;
    return fPinList[size_t(index) - 1];
}

TDCDSPFilterInputPin* TDCDSPFilter::ActivePin() const
{
    // An explicitly active pin wins; otherwise the first pin that is not Blocked is used, or null
    // when every pin is blocked.
    if (TDCDSPFilterInputPin* active = fActivePin) return active;
    for (TDCDSPFilterInputPin* pin : fPinList)
        if (!pin->Blocked) return pin;
    return nullptr;
}

int32_t TDCDSPFilter::ConnectedInputCount() const
{
    return int32_t(std::ranges::count_if(fPinList, [](const TDCDSPFilterInputPin* pin) { return pin->IsConnected(); }));
}

std::unique_ptr<TBCTransformOutputPin> TDCDSPFilter::CreateOutputPin()
{
    return std::make_unique<TBCTransformOutputPin>(this, "Output");
}

HRESULT TDCDSPFilter::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    // IAMStreamSelect is answered only while StreamSelectOffered() holds; otherwise the out
    // pointer is cleared.
    if (AnswerInterface<IDCDSPFilterInterface>(this, riid, out) ||
        AnswerInterface<IDCDSPFilterVisualInterface>(this, riid, out))
        return S_OK;
    if (riid == IAMStreamSelect::iid) {
        *out = nullptr;
        return StreamSelectOffered() && AnswerInterface<IAMStreamSelect>(this, riid, out) ? S_OK : E_NOINTERFACE;
    }
    return TBCTransformFilter::QueryInterface(riid, out);
}

HRESULT TDCDSPFilter::JoinFilterGraph(IFilterGraph* graph, const std::string& name)
{
    std::lock_guard lock(FilterLock());
    // A null graph means the filter is leaving its graph, so its registration is revoked first.
    if (!graph) RevokeGraph();
    return TBCTransformFilter::JoinFilterGraph(graph, name);
}

HRESULT TDCDSPFilter::CheckInputType(const AM_MEDIA_TYPE* in)
{
    std::lock_guard lock(FilterLock());
    // The filter refuses every input type inside the host named by kDSPRefusingHost.
    if (HostExecutableName() == kDSPRefusingHost) return VFW_E_TYPE_NOT_ACCEPTED;
    return AcceptInputType(in);
}

HRESULT TDCDSPFilter::AcceptInputType(const AM_MEDIA_TYPE* in)
{
    if (const HRESULT hr = CheckTypeFamily(in); FAILED(hr)) return hr;
    const auto* wave = in->FormatAs<WAVEFORMATEX>();
    if (!wave) return VFW_E_TYPE_NOT_ACCEPTED;

    bool changed = false;
    {
        std::lock_guard lock(fFormatLock);
        // A rate of 0 is recorded as 44100; only 8, 16, 24 or 32 bits per sample are accepted.
        fStream.Frequency = wave->nSamplesPerSec ? int32_t(wave->nSamplesPerSec) : 44100;
        fStream.Channels = wave->nChannels;
        fStream.Bits = wave->wBitsPerSample;
        if (fStream.Bits != 8 && fStream.Bits != 16 && fStream.Bits != 24 && fStream.Bits != 32)
            return VFW_E_TYPE_NOT_ACCEPTED;

        const uint16_t tag = wave->wFormatTag;
        // S/PDIF and DTS streams are marked here so that Transform passes them through without
        // running the chain.
        fStream.SPDIF = tag == WAVE_FORMAT_DOLBY_AC3_SPDIF || tag == WAVE_FORMAT_RAW_AC3 ||
                        in->subtype == MEDIASUBTYPE_DOLBY_AC3_SPDIF;
        fStream.DTS = tag == WAVE_FORMAT_DTS || tag == WAVE_FORMAT_RAW_DTS;
        fStream.Float = in->subtype == MEDIASUBTYPE_IEEE_FLOAT || tag == WAVE_FORMAT_IEEE_FLOAT ||
                        (tag == WAVE_FORMAT_EXTENSIBLE && IsExtensibleFloat(*in));
        fRealStream = fStream;
        // The callback below is told only when the recorded format differs from the last one.
        changed = std::memcmp(&fRealStream, &fLastMediaType, sizeof(TDSStream)) != 0;
        fLastMediaType = fRealStream;
        fCurrentMediaType = *in;
    }
    // Outside the format lock: the callee may call back into the filter.
    if (const auto callback = Callback(); callback && changed) callback->OnMediaTypeChanged(&fRealStream);
    // The callback for a changed format runs outside the lock, so the callee can call back into
    // the filter.
    return S_OK;
}

HRESULT TDCDSPFilter::CheckTransform(const AM_MEDIA_TYPE* in, const AM_MEDIA_TYPE*)
{
    std::lock_guard lock(FilterLock());
    return CheckTypeFamily(in);
}

HRESULT TDCDSPFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    // One buffer of kDSPBufferFrames frames in the recorded format; an allocator that gives fewer
    // buffers or smaller ones fails the connection.
    if (const auto* active = ActivePin(); !active || !active->IsConnected()) return E_UNEXPECTED;
    {
        std::lock_guard lock(fFormatLock);
        request->cBuffers = 1;
        request->cbBuffer = fStream.Channels * (fRealStream.Bits / 8) * kDSPBufferFrames;
    }
    ALLOCATOR_PROPERTIES actual;
    if (const HRESULT hr = allocator->SetProperties(request, &actual); FAILED(hr)) return hr;
    if (actual.cBuffers < 1 || actual.cbBuffer < request->cbBuffer) return E_FAIL;
    return S_OK;
}

HRESULT TDCDSPFilter::GetMediaType(int position, AM_MEDIA_TYPE* type)
{
    std::lock_guard lock(FilterLock());
    if (!type) return E_POINTER;
    const auto* active = ActivePin();
    if (!active || !active->IsConnected()) return E_UNEXPECTED;
    if (position < 0) return E_INVALIDARG;
    // Only one output type is offered: the active pin's current input type.
    if (position > 0) return VFW_S_NO_MORE_ITEMS;
    *type = active->CurrentMediaType();
    return S_OK;
}

HRESULT TDCDSPFilter::SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type)
{
    // Input types were already checked in CheckInputType; the output type must equal the one
    // offered by GetMediaType and is checked again as input.
    if (direction == PINDIR_INPUT) return S_OK;
    std::lock_guard lock(FilterLock());
    if (const auto* active = ActivePin(); !active || !active->IsConnected()) return E_INVALIDARG;
    AM_MEDIA_TYPE offered;
    if (GetMediaType(0, &offered) != S_OK || !type || !(offered == *type)) return VFW_E_TYPE_NOT_ACCEPTED;
    return CheckInputType(type);
}

bool TDCDSPFilter::AnotherInstanceUpstream(PIN_DIRECTION direction, IPin* peer)
{
    const IDCDSPFilterInterface* self = this;
    // An input connection checks the chain above the new peer, and every already connected input
    // pin is checked as well.
    if (direction == PINDIR_INPUT && DSPFilterUpstreamOf(peer, self)) return true;
    return std::ranges::any_of(fPinList, [&](TDCDSPFilterInputPin* pin) {
        ComPtr<IPin> upstream;
        return SUCCEEDED(pin->ConnectedTo(upstream.Put())) && DSPFilterUpstreamOf(upstream.Get(), self);
    });
}

HRESULT TDCDSPFilter::CheckConnect(PIN_DIRECTION direction, IPin* peer)
{
    std::lock_guard lock(FilterLock());
    // With fEnableLimitInstance, a second DSP filter upstream refuses the connection.
    if (fEnableLimitInstance && AnotherInstanceUpstream(direction, peer)) return E_FAIL;
    if (direction == PINDIR_OUTPUT) {
        PIN_INFO info;
        if (peer && SUCCEEDED(peer->QueryPinInfo(&info)) && info.pFilter) {
            CLSID peerClass{};
            // On the output side, filters of class CLSID_DCRefusedPeer and other DSP filters are
            // refused as downstream peers.
            if (SUCCEEDED(info.pFilter->GetClassID(&peerClass)) && peerClass == CLSID_DCRefusedPeer) return E_FAIL;
            if (info.pFilter.As<IDCDSPFilterInterface>()) return E_FAIL;
        }
        // Registration happens once, on the first output connection made while the running object
        // table option is on.
        if (FEnableRunningObjectTable && !FRunningObjectTable) RegisterGraph();
    }
    return TBCTransformFilter::CheckConnect(direction, peer);
}

HRESULT TDCDSPFilter::StartStreaming()
{
    TDSStream stream;
    {
        std::lock_guard lock(fFormatLock);
        stream = fRealStream;
    }
    // The chain is initialised from a copy taken under the format lock, so it does not hold that
    // lock while it works.
    fFilters.Init(stream);
    return TBCTransformFilter::StartStreaming();
}

HRESULT TDCDSPFilter::BeginFlush()
{
    // The chain's buffered state is cleared before the callback hears of the flush and the base
    // class passes it downstream.
    fFilters.Flush();
    if (const auto callback = Callback()) callback->OnFlush();
    return TBCTransformFilter::BeginFlush();
}

ComPtr<IDCDSPFilterPCMCallBack> TDCDSPFilter::Callback() const
{
    std::lock_guard lock(fCallbackLock);
    // A copy taken under the lock, so callers keep their reference after the lock is released.
    return fCallback;
}

// Called with the receive lock held (the input pin takes it around Receive).
HRESULT TDCDSPFilter::Transform(IMediaSample* in, IMediaSample* out)
{
    REFERENCE_TIME start = 0, stop = 0;
    const HRESULT timed = in->GetTime(&start, &stop);
    // A result of S_OK means the stop time is valid as well; any other success code carries only a
    // start time.
    if (SUCCEEDED(timed)) out->SetTime(&start, timed == S_OK ? &stop : nullptr);
    int64_t mediaStart = 0, mediaStop = 0;
    if (SUCCEEDED(in->GetMediaTime(&mediaStart, &mediaStop))) out->SetMediaTime(&mediaStart, &mediaStop);
    if (in->IsDiscontinuity() == S_OK) out->SetDiscontinuity(true);
    if (in->IsPreroll() == S_OK) out->SetPreroll(true);

    uint8_t* source = nullptr;
    uint8_t* buffer = nullptr;
    in->GetPointer(&source);
    out->GetPointer(&buffer);
    // A surplus beyond the output buffer (eight seconds of audio) is dropped.
    const int32_t copied = std::clamp(in->GetActualDataLength(), 0, out->GetSize());
    // Effects run in place in the output buffer, so the input sample is not modified.
    if (copied > 0) std::memcpy(buffer, source, size_t(copied));
    out->SetActualDataLength(copied);

    AM_MEDIA_TYPE changed;
    // A type attached to the sample is applied at once; otherwise a pending fNeedMediatypeChange
    // attaches the active pin's type to the output.
    bool formatChanged = in->GetMediaType(&changed) == S_OK;
    if (formatChanged) {
        out->SetMediaType(&changed);
        if (const HRESULT hr = AcceptInputType(&changed); FAILED(hr)) return hr;
        fNeedMediatypeChange = false;
    } else if (fNeedMediatypeChange.exchange(false)) {
        formatChanged = AttachActiveType(out);
    }
    TDSStream stream;
    {
        std::lock_guard lock(fFormatLock);
        fStream.Size = copied;
        stream = fRealStream;
    }
    // The chain is re-initialised only when the format changed in this sample.
    if (formatChanged) fFilters.Init(stream);

    int32_t length = copied;
    // S/PDIF and DTS bit streams skip the chain and the PCM callback.
    if (!stream.SPDIF && !stream.DTS) {
        length = RunChain(buffer, copied, out->GetSize(), stream, Callback().Get());
        out->SetActualDataLength(length);
    }

    // When the chain or the callback changed the length, stop times are recomputed from the new
    // byte count.
    if (length != copied && stream.Channels > 0 && stream.Bits >= 8) {
        if (SUCCEEDED(out->GetMediaTime(&mediaStart, &mediaStop))) {
            mediaStop = mediaStart + TimeOfBytes(length, stream);
            out->SetMediaTime(&mediaStart, &mediaStop);
        }
        if (SUCCEEDED(out->GetTime(&start, &stop))) {
            stop = start + TimeOfBytes(length, stream);
            out->SetTime(&start, &stop);
        }
    }
    // Every output sample is marked as a sync point.
    out->SetSyncPoint(true);

    const HRESULT delayed = out->GetTime(&start, &stop);
    if (fEnableDelay && SUCCEEDED(delayed)) {
        // The shift wraps as a signed 32-bit product of the milliseconds.
        const int32_t shift = int32_t(uint32_t(fDelay.load()) * 10'000u);
        start += shift;
        stop += shift;
        out->SetTime(&start, delayed == S_OK ? &stop : nullptr);
    }
    return S_OK;
}

int32_t TDCDSPFilter::RunChain(uint8_t* buffer, int32_t length, int32_t capacity, TDSStream stream,
                               IDCDSPFilterPCMCallBack* callback)
{
    // fPCMDataBeforeMainDSP decides whether the callback sees the data before or after the
    // effects.
    const bool before = fPCMDataBeforeMainDSP;
    const auto callBack = [&] {
        if (!callback) return;
        int32_t newLength = length;  // a callee that stores nothing keeps the length
        callback->OnPCMData(buffer, length, &newLength, &stream);
        // The callee's length is kept within [0, capacity]: a negative value gives 0 and an
        // oversized one gives the buffer size.
        length = std::clamp(newLength, 0, capacity);
    };
    if (before) callBack();
    // An exception from the chain empties the sample instead of leaving the filter.
    try {
        length = fFilters.Process(buffer, length);
    } catch (...) {
        length = 0;
    }
    // `stream` is a copy, so changes the callee makes to it do not reach the filter.
    if (!before) callBack();
    return length;
}

void TDCDSPFilter::RegisterGraph()
{
    FILTER_INFO info;
    // Only a filter that belongs to a graph is registered; the returned token is kept in
    // FRunningObjectTable.
    if (SUCCEEDED(QueryFilterInfo(&info)) && info.pGraph)
        FRunningObjectTable = GraphRegistry::Register(info.pGraph.Get());
}

void TDCDSPFilter::RevokeGraph()
{
    // The token is cleared before the revoke, so a second call does nothing.
    if (FRunningObjectTable) GraphRegistry::Revoke(std::exchange(FRunningObjectTable, 0));
}

std::string TDCDSPFilter::RegisteredGraphName() const
{
    std::lock_guard lock(FilterLock());
    // The name registered for the token, read under the filter lock.
    return GraphRegistry::NameOf(FRunningObjectTable);
}
