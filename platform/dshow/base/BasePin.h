#pragma once
// The base of every pin: connection, type negotiation and the pin's identity.
#include "platform/dshow/FilterInterfaces.h"

#include <string>

class TBCBaseFilter;

// Lifetime: a pin is a part of its filter; AddRef/Release go to the filter. A connection holds
// the peer pin (and so its filter): connected filters live until both sides are disconnected,
// which the graph does when it removes them.
// Threads: connection methods run on the application thread while the filter is stopped
// (VFW_E_NOT_STOPPED otherwise) under the filter lock; the connection then stays fixed while
// streaming, so streaming threads read it without a lock.
class TBCBasePin : public IPin {
public:
    // `id` is what QueryId answers and FindPin matches; it defaults to the name.
    TBCBasePin(TBCBaseFilter* filter, std::string name, PIN_DIRECTION direction, std::string id = {});
    virtual ~TBCBasePin() = default;
    TBCBasePin(const TBCBasePin&) = delete;
    TBCBasePin& operator=(const TBCBasePin&) = delete;

    // IUnknown: answers IUnknown and IPin; derived pins extend it like filters do.
    HRESULT QueryInterface(const IID& riid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // IPin. Connect negotiates: with a full type only that type; otherwise the receiver's
    // EnumMediaTypes first, then this pin's GetMediaType list, each filtered by the partial type
    // (GUID_NULL fields match anything), accepted by CheckMediaType here and by ReceiveConnection
    // there. Failures: VFW_E_ALREADY_CONNECTED, VFW_E_NOT_STOPPED, VFW_E_INVALID_DIRECTION,
    // VFW_E_NO_ACCEPTABLE_TYPES, or the error of CheckConnect/CompleteConnect.
    HRESULT Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) override;
    HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
    HRESULT Disconnect() override;  // this side only; S_FALSE when not connected
    HRESULT ConnectedTo(IPin** pin) override;
    HRESULT ConnectionMediaType(AM_MEDIA_TYPE* type) override;
    HRESULT QueryPinInfo(PIN_INFO* info) override;
    HRESULT QueryDirection(PIN_DIRECTION* dir) override;
    HRESULT QueryId(std::string* id) override;
    HRESULT QueryAccept(const AM_MEDIA_TYPE* type) override;             // CheckMediaType == S_OK ? S_OK : S_FALSE
    HRESULT EnumMediaTypes(std::vector<AM_MEDIA_TYPE>* types) override;  // GetMediaType(0, 1, ...)
    // Stores the segment; derived pins pass it on.
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // Negotiation hooks (application thread, filter lock held).
    virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) = 0;  // S_OK accepts
    virtual HRESULT SetMediaType(const AM_MEDIA_TYPE* type);        // stores the connection type
    // The types this pin proposes: S_OK, VFW_S_NO_MORE_ITEMS past the end, E_INVALIDARG below 0.
    virtual HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type);
    virtual HRESULT CheckConnect(IPin* peer);  // direction check; derived add theirs
    virtual HRESULT BreakConnect();            // undoes CheckConnect/CompleteConnect work
    virtual HRESULT CompleteConnect(IPin* peer);

    // State hooks, called by the filter for connected pins (application thread, filter lock).
    virtual HRESULT Active();
    virtual HRESULT Inactive();
    virtual HRESULT Run(REFERENCE_TIME start);

    bool IsConnected() const { return connected_ != nullptr; }
    IPin* ConnectedPin() const { return connected_.Get(); }  // weak view
    const AM_MEDIA_TYPE& CurrentMediaType() const { return mediaType_; }
    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    PIN_DIRECTION Direction() const { return direction_; }
    TBCBaseFilter* Filter() const { return filter_; }
    REFERENCE_TIME SegmentStart() const { return segmentStart_; }
    REFERENCE_TIME SegmentStop() const { return segmentStop_; }
    double SegmentRate() const { return segmentRate_; }

private:
    HRESULT TryMediaTypes(IPin* receivePin, const AM_MEDIA_TYPE* partial, const std::vector<AM_MEDIA_TYPE>& types);
    HRESULT AttemptConnection(IPin* receivePin, const AM_MEDIA_TYPE& type);
    void ClearConnection();

    TBCBaseFilter* const filter_;
    const std::string name_;
    const std::string id_;
    const PIN_DIRECTION direction_;
    ComPtr<IPin> connected_;                 // filter lock; read without it while streaming
    AM_MEDIA_TYPE mediaType_;                // filter lock; read without it while streaming
    REFERENCE_TIME segmentStart_ = 0;        // streaming thread
    REFERENCE_TIME segmentStop_ = kMaxTime;  // streaming thread
    double segmentRate_ = 1.0;               // streaming thread
};
