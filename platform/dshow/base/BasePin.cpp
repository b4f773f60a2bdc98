/*
 * Implements connection, type negotiation and identity for every pin. On the connecting side,
 * Connect tries candidate types through AttemptConnection. AttemptConnection checks a type
 * locally, records the peer and type, calls the peer's ReceiveConnection and then CompleteConnect.
 * The receiving side runs the same checks in ReceiveConnection. Both sides hold the filter lock
 * and need a stopped filter, and a failure rolls back through ClearConnection and the derived
 * BreakConnect. Reference counts go to the owning filter.
 */
#include "platform/dshow/base/BasePin.h"

#include "platform/dshow/base/BaseFilter.h"

namespace {
bool IsFullySpecified(const AM_MEDIA_TYPE& type)
{
    // All three GUIDs must be set; a type with a majortype but GUID_NULL subtype counts as partial
    // and sends Connect into enumeration.
    return type.majortype != GUID_NULL && type.subtype != GUID_NULL && type.formattype != GUID_NULL;
}

// GUID_NULL fields of a partial type match anything.
bool MatchesPartial(const AM_MEDIA_TYPE& type, const AM_MEDIA_TYPE* partial)
{
    // A null partial type accepts every candidate.
    if (!partial) return true;
    const auto matches = [](const GUID& wanted, const GUID& actual) { return wanted == GUID_NULL || wanted == actual; };
    return matches(partial->majortype, type.majortype) && matches(partial->subtype, type.subtype) &&
           matches(partial->formattype, type.formattype);
}
bool IsTypeRefusal(HRESULT hr)
{
    // Results that only mean this type was refused; TryMediaTypes moves to the next candidate
    // without reporting them.
    return hr == VFW_E_TYPE_NOT_ACCEPTED || hr == VFW_E_INVALIDMEDIATYPE || hr == E_INVALIDARG || hr == E_FAIL;
}
}  // namespace

TBCBasePin::TBCBasePin(TBCBaseFilter* filter, std::string name, PIN_DIRECTION direction, std::string id)
    : filter_(filter), name_(std::move(name)), id_(id.empty() ? name_ : std::move(id)), direction_(direction)
{
}

HRESULT TBCBasePin::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    // IUnknown is answered with the IPin pointer, so both requests give the same identity.
    if (AnswerInterface<IPin>(this, riid, out) ||
        (riid == IUnknown::iid && AnswerInterface<IPin>(this, IPin::iid, out)))
        return S_OK;
    *out = nullptr;
    return E_NOINTERFACE;
}

// The pin keeps no count of its own; it lives exactly as long as its filter.
uint32_t TBCBasePin::AddRef() { return filter_->AddRef(); }
uint32_t TBCBasePin::Release() { return filter_->Release(); }

HRESULT TBCBasePin::Connect(IPin* receivePin, const AM_MEDIA_TYPE* type)
{
    if (!receivePin) return E_POINTER;
    std::lock_guard lock(filter_->FilterLock());
    if (IsConnected()) return VFW_E_ALREADY_CONNECTED;
    if (!filter_->IsStopped()) return VFW_E_NOT_STOPPED;

    HRESULT hr = CheckConnect(receivePin);
    if (SUCCEEDED(hr)) {
        // A fully specified type is tried alone; a partial or null type enumerates both lists.
        if (type && IsFullySpecified(*type)) {
            hr = AttemptConnection(receivePin, *type);
        } else {
            std::vector<AM_MEDIA_TYPE> theirs, ours;
            // Results of the enumerations are not checked; an empty list just makes that pass try
            // nothing.
            receivePin->EnumMediaTypes(&theirs);
            EnumMediaTypes(&ours);
            hr = TryMediaTypes(receivePin, type, theirs);
            // This pin's own list is tried only when the peer's list gave no connection, and its
            // failure replaces the first one.
            if (FAILED(hr)) hr = TryMediaTypes(receivePin, type, ours);
        }
    }
    // Runs for every failure, a failed CheckConnect included, so derived pins undo whatever
    // CheckConnect stored.
    if (FAILED(hr)) BreakConnect();
    return hr;
}

HRESULT TBCBasePin::TryMediaTypes(IPin* receivePin, const AM_MEDIA_TYPE* partial,
                                  const std::vector<AM_MEDIA_TYPE>& types)
{
    // Stays the answer when every candidate was skipped or merely refused. For example, with A
    // failing with E_OUTOFMEMORY and B with VFW_E_TYPE_NOT_ACCEPTED, the result is E_OUTOFMEMORY;
    // the last non-refusal error wins.
    HRESULT failure = VFW_E_NO_ACCEPTABLE_TYPES;
    for (const AM_MEDIA_TYPE& type : types) {
        if (!MatchesPartial(type, partial)) continue;
        const HRESULT hr = AttemptConnection(receivePin, type);
        if (SUCCEEDED(hr)) return S_OK;
        if (!IsTypeRefusal(hr)) failure = hr;  // a reason beyond the type itself
    }
    return failure;
}

HRESULT TBCBasePin::AttemptConnection(IPin* receivePin, const AM_MEDIA_TYPE& type)
{
    HRESULT hr = CheckMediaType(&type);
    // A success code other than S_OK, such as S_FALSE, is still a refusal and becomes
    // VFW_E_TYPE_NOT_ACCEPTED.
    if (hr != S_OK) return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
    // Set before SetMediaType, ReceiveConnection and CompleteConnect, so this pin reports itself
    // connected while they run.
    connected_ = receivePin;
    hr = SetMediaType(&type);
    if (SUCCEEDED(hr)) {
        hr = receivePin->ReceiveConnection(this, &type);
        if (SUCCEEDED(hr)) {
            hr = CompleteConnect(receivePin);
            if (SUCCEEDED(hr)) return S_OK;
            // The peer has already accepted, so it must drop its side when CompleteConnect here
            // fails.
            receivePin->Disconnect();
        }
    }
    // Each failed attempt resets the peer and type, so the next candidate starts unconnected.
    ClearConnection();
    return hr;
}

HRESULT TBCBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type)
{
    if (!connector || !type) return E_POINTER;
    std::lock_guard lock(filter_->FilterLock());
    if (IsConnected()) return VFW_E_ALREADY_CONNECTED;
    if (!filter_->IsStopped()) return VFW_E_NOT_STOPPED;

    HRESULT hr = CheckConnect(connector);
    if (SUCCEEDED(hr)) {
        // Only S_OK accepts; the hook's own error code is replaced by VFW_E_TYPE_NOT_ACCEPTED.
        hr = CheckMediaType(type) == S_OK ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
        if (SUCCEEDED(hr)) {
            connected_ = connector;
            hr = SetMediaType(type);
            if (SUCCEEDED(hr)) hr = CompleteConnect(connector);
            // ClearConnection runs only once connected_ was set; BreakConnect below then covers
            // every failure.
            if (FAILED(hr)) ClearConnection();
        }
    }
    if (FAILED(hr)) BreakConnect();
    return hr;
}

HRESULT TBCBasePin::Disconnect()
{
    std::lock_guard lock(filter_->FilterLock());
    // The stopped check comes first, so a running filter answers VFW_E_NOT_STOPPED even when
    // unconnected.
    if (!filter_->IsStopped()) return VFW_E_NOT_STOPPED;
    if (!IsConnected()) return S_FALSE;
    // BreakConnect runs while the peer is still recorded, then the peer and type are cleared; the
    // peer keeps its own side until its own Disconnect.
    BreakConnect();
    ClearConnection();
    return S_OK;
}

void TBCBasePin::ClearConnection()
{
    connected_ = nullptr;
    mediaType_ = AM_MEDIA_TYPE{};
}

HRESULT TBCBasePin::ConnectedTo(IPin** pin)
{
    if (!pin) return E_POINTER;
    std::lock_guard lock(filter_->FilterLock());
    *pin = nullptr;
    if (!IsConnected()) return VFW_E_NOT_CONNECTED;
    return connected_.CopyTo(pin);
}

HRESULT TBCBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type)
{
    if (!type) return E_POINTER;
    std::lock_guard lock(filter_->FilterLock());
    if (!IsConnected()) {
        *type = AM_MEDIA_TYPE{};
        return VFW_E_NOT_CONNECTED;
    }
    *type = mediaType_;
    return S_OK;
}

HRESULT TBCBasePin::QueryPinInfo(PIN_INFO* info)
{
    if (!info) return E_POINTER;
    info->pFilter = filter_;
    info->dir = direction_;
    info->achName = name_;
    return S_OK;
}

HRESULT TBCBasePin::QueryDirection(PIN_DIRECTION* dir)
{
    if (!dir) return E_POINTER;
    *dir = direction_;
    return S_OK;
}

HRESULT TBCBasePin::QueryId(std::string* id)
{
    if (!id) return E_POINTER;
    *id = id_;
    return S_OK;
}

HRESULT TBCBasePin::QueryAccept(const AM_MEDIA_TYPE* type)
{
    std::lock_guard lock(filter_->FilterLock());
    // Any other result, errors included, becomes S_FALSE.
    return CheckMediaType(type) == S_OK ? S_OK : S_FALSE;
}

HRESULT TBCBasePin::EnumMediaTypes(std::vector<AM_MEDIA_TYPE>* types)
{
    if (!types) return E_POINTER;
    std::lock_guard lock(filter_->FilterLock());
    types->clear();
    // Ends at the first non-S_OK answer, so a gap or an error ends the list; with the base
    // GetMediaType it stays empty.
    for (int i = 0;; ++i) {
        AM_MEDIA_TYPE type;
        if (GetMediaType(i, &type) != S_OK) break;
        types->push_back(std::move(type));
    }
    return S_OK;
}

HRESULT TBCBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    // No lock: these fields are only written on the streaming thread.
    segmentStart_ = start;
    segmentStop_ = stop;
    segmentRate_ = rate;
    return S_OK;
}

HRESULT TBCBasePin::SetMediaType(const AM_MEDIA_TYPE* type)
{
    if (!type) return E_POINTER;
    mediaType_ = *type;
    return S_OK;
}

HRESULT TBCBasePin::GetMediaType(int position, AM_MEDIA_TYPE*)
{
    // The base proposes no types: position 0 already answers VFW_S_NO_MORE_ITEMS.
    return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
}

HRESULT TBCBasePin::CheckConnect(IPin* peer)
{
    PIN_DIRECTION peerDirection;
    if (const HRESULT hr = peer->QueryDirection(&peerDirection); FAILED(hr)) return hr;
    // Two pins of the same direction, such as two inputs, are refused.
    return peerDirection == direction_ ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT TBCBasePin::BreakConnect() { return S_OK; }
HRESULT TBCBasePin::CompleteConnect(IPin*) { return S_OK; }
HRESULT TBCBasePin::Active() { return S_OK; }
HRESULT TBCBasePin::Inactive() { return S_OK; }
HRESULT TBCBasePin::Run(REFERENCE_TIME) { return S_OK; }
