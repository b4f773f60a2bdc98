// TDCDSPFilter's track switching: further input pins, IAMStreamSelect and the track languages.
#include "audio/DSFilter.h"

#include "audio/dspGraphTrackLanguages.h"
#include "audio/dspTrackNames.h"
#include "platform/dshow/GraphInterfaces.h"

#include <QString>

namespace {

// The analyser filter that sits behind this one; it is taken out and put back around a reconnection.
constexpr CLSID CLSID_DownstreamAnalyser = MakeGuid("{A753A1EC-973E-4718-AF8E-A3F554D45C44}");

// Converts UTF-16 track text into the UTF-8 std::string that pin names and stream names use.
std::string Utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

ComPtr<IPin> PeerOf(IPin* pin)
{
    ComPtr<IPin> peer;
    // When the pin is unconnected the result stays empty, so callers must test it.
    if (pin) pin->ConnectedTo(peer.Put());
    return peer;
}

ComPtr<IBaseFilter> FilterOf(IPin* pin)
{
    PIN_INFO info;
    if (!pin || FAILED(pin->QueryPinInfo(&info))) return nullptr;
    return info.pFilter;
}

ComPtr<IPin> FirstOutputPin(IBaseFilter& filter)
{
    std::vector<ComPtr<IPin>> pins;
    filter.EnumPins(&pins);
    for (const ComPtr<IPin>& pin : pins) {
        PIN_DIRECTION direction = PINDIR_INPUT;
        // direction starts out as input, so a pin whose query fails is never taken as an output.
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT) return pin;
    }
    return nullptr;
}

}  // namespace

bool TDCDSPFilter::StreamSelectOffered() const
{
    std::lock_guard lock(FilterLock());
    // With the interface option on, the selector is offered only once more than one input is
    // connected. For example, switching on, interface on and 1 connected input gives false.
    return fEnableStreamSwitching && (!fEnableStreamSwitchingInterface || ConnectedInputCount() > 1);
}

HRESULT TDCDSPFilter::CompleteConnect(PIN_DIRECTION direction, IPin* peer)
{
    if (const HRESULT hr = TBCTransformFilter::CompleteConnect(direction, peer); FAILED(hr)) return hr;
    std::lock_guard lock(FilterLock());
    if (!fEnableStreamSwitching) return S_OK;
    // fPreferedStream is set from the graph's track languages when the output first connects. It
    // is reset to -1 only once that pin is connected.
    if (direction == PINDIR_INPUT && fPreferedStream >= 0 && size_t(fPreferedStream) < fPinList.size()) {
        // Pins connect only while the filter is stopped, so the preferred track just becomes the active one: Enable's
        // stopping and seeking would ask the other filters under this filter's lock, which upstream holds in the
        // opposite order.
        TDCDSPFilterInputPin* preferred = fPinList[size_t(fPreferedStream)];
        if (preferred->IsConnected()) {
            if (preferred->Blocked) Activate(preferred);
            fPreferedStream = -1;
        }
    }
    FILTER_INFO info;
    // This runs on the first output connection only: the languages are read once, and a type
    // change is requested for the first output sample.
    if (direction == PINDIR_OUTPUT && !fInitialized) {
        fInitialized = true;
        fNeedMediatypeChange = true;
        fStreamList.clear();
        if (SUCCEEDED(QueryFilterInfo(&info)) && info.pGraph) {
            TDCTrackLanguages languages = GraphTrackLanguages(*info.pGraph);
            fStreamList = std::move(languages.entries);
            if (languages.preferedStream >= 0) fPreferedStream = languages.preferedStream;
        }
    }
    // Keeps one free pin. When every listed pin is connected, a new blocked pin is added with the
    // next index; with 2 of 2 connected, it gets index 2. fExtraPins owns it, while fPinList holds
    // only the raw pointer.
    if (direction == PINDIR_INPUT && ConnectedInputCount() == int32_t(fPinList.size())) {
        fExtraPins.push_back(std::make_unique<TDCDSPFilterInputPin>(this, int32_t(fPinList.size()), true));
        fPinList.push_back(fExtraPins.back().get());
    }
    return S_OK;
}

void TDCDSPFilter::ReconnectOutputIfForced()
{
    FILTER_INFO info;
    // When the force-disconnect option is on, the graph is asked to reconnect the output pin so
    // the downstream side negotiates again.
    if (fEnableForceDisconnect && SUCCEEDED(QueryFilterInfo(&info)) && info.pGraph) info.pGraph->Reconnect(OutputPin());
}

std::string TDCDSPFilter::InputPinName(int32_t index) const
{
    std::lock_guard lock(FilterLock());
    return Utf8(::InputPinName(fStreamList, size_t(index)));
}

HRESULT TDCDSPFilter::Count(uint32_t* streams)
{
    if (!streams) return E_POINTER;
    std::lock_guard lock(FilterLock());
    *streams = uint32_t(ConnectedInputCount());
    return S_OK;
}

HRESULT TDCDSPFilter::Info(int32_t index, AM_MEDIA_TYPE* type, uint32_t* flags, uint32_t* lcid, uint32_t* group,
                           std::string* name, IUnknown** object, IUnknown** unk)
{
    std::lock_guard lock(FilterLock());
    if (index < 0 || size_t(index) >= fPinList.size() || !fEnableStreamSwitching) return S_FALSE;
    const TDCDSPFilterInputPin* pin = fPinList[size_t(index)];
    if (object) *object = nullptr;
    if (unk) *unk = nullptr;
    if (type) *type = pin->IsConnected() ? pin->CurrentMediaType() : AM_MEDIA_TYPE{};
    // Only the single unblocked pin reports as enabled, and it is marked exclusive because one
    // track plays at a time.
    if (flags) *flags = pin->Blocked ? 0 : AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE;
    if (group) *group = kAudioGroup;
    // The LCID is 0 when no language entry exists for that index.
    if (lcid) *lcid = size_t(index) < fStreamList.size() ? fStreamList[size_t(index)].languageId : 0;
    if (name) *name = Utf8(TrackDisplayName(fStreamList, size_t(index)));
    return S_OK;
}

HRESULT TDCDSPFilter::Enable(int32_t index, uint32_t flags)
{
    // FSwitchLock serializes whole switches. The filter lock covers only the lookup and is
    // released before the graph is stopped and restarted.
    std::lock_guard switching(FSwitchLock);
    // Only single-stream enabling is supported; zero flags and enable-all both return E_NOTIMPL.
    if (flags == 0 || (flags & AMSTREAMSELECTENABLE_ENABLEALL)) return E_NOTIMPL;
    TDCDSPFilterInputPin* pin = nullptr;
    FILTER_INFO info;
    {
        std::lock_guard lock(FilterLock());
        if (!fEnableStreamSwitching || index < 0 || size_t(index) >= fPinList.size()) return S_FALSE;
        pin = fPinList[size_t(index)];
        // Choosing the pin that is already active, or an unconnected one, does nothing and returns
        // S_FALSE.
        if (!pin->IsConnected() || !pin->Blocked) return S_FALSE;
        QueryFilterInfo(&info);
    }
    const FILTER_STATE state = State();
    const auto seeking = info.pGraph.As<IMediaSeeking>();
    const auto control = info.pGraph.As<IMediaControl>();
    // The position is read before stopping and restored after the switch, and the earlier paused
    // or running state is then re-entered, so playback resumes at the same point on the new track.
    int64_t position = 0;
    if (seeking) seeking->GetCurrentPosition(&position);
    if (control && state != State_Stopped) control->Stop();

    Activate(pin);
    if (fEnableForceDisconnect && info.pGraph) ReconnectDownstream(*info.pGraph);

    if (seeking) seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    if (control && state == State_Paused) control->Pause();
    if (control && state == State_Running) control->Run();
    return S_OK;
}

void TDCDSPFilter::Activate(TDCDSPFilterInputPin* pin)
{
    std::lock_guard lock(FilterLock());
    // Blocking every pin first leaves exactly one pin unblocked. The type-change flag makes the
    // next output sample carry the new pin's type.
    for (TDCDSPFilterInputPin* each : fPinList) each->Blocked = true;
    pin->Blocked = false;
    fActivePin = pin;
    fNeedMediatypeChange = true;
}

void TDCDSPFilter::ReconnectDownstream(IFilterGraph& graph)
{
    const ComPtr<IPin> downstream = PeerOf(OutputPin());
    if (!downstream) return;
    ComPtr<IPin> analyserOut, analyserPeer;
    const ComPtr<IBaseFilter> downstreamFilter = FilterOf(downstream.Get());
    CLSID clsid{};
    // If the downstream filter is the analyser, its own output link is cut as well and restored at
    // the end.
    if (downstreamFilter && SUCCEEDED(downstreamFilter->GetClassID(&clsid)) && clsid == CLSID_DownstreamAnalyser) {
        analyserOut = FirstOutputPin(*downstreamFilter);
        analyserPeer = PeerOf(analyserOut.Get());
        if (analyserPeer) {
            graph.Disconnect(analyserOut.Get());
            graph.Disconnect(analyserPeer.Get());
        }
    }
    graph.Disconnect(OutputPin());
    graph.Disconnect(downstream.Get());
    // The active input is reconnected before the output is reconnected directly to the same
    // downstream pin.
    graph.Reconnect(fActivePin.load());
    graph.ConnectDirect(OutputPin(), downstream.Get(), nullptr);
    if (analyserPeer) graph.ConnectDirect(analyserOut.Get(), analyserPeer.Get(), nullptr);
}

bool TDCDSPFilter::AttachActiveType(IMediaSample* out)
{
    const TDCDSPFilterInputPin* pin = ActivePin();
    if (!pin) return false;
    AM_MEDIA_TYPE type = pin->CurrentMediaType();
    {
        std::lock_guard lock(fFormatLock);
        // The comparison happens under the format lock; an unchanged type attaches nothing.
        if (type == fCurrentMediaType) return false;
    }
    // The format state is updated before the type goes onto the sample, and the result of
    // AcceptInputType is not checked.
    AcceptInputType(&type);
    out->SetMediaType(&type);
    return true;
}
