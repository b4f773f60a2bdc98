/*
 * Implements the test filters and helpers. TestSource has one output pin that offers a fixed list
 * of media types, sizes the allocator itself and sends one filled sample per Push.
 * RecordingRenderer is a video renderer that accepts listed video subtypes and records each
 * rendered sample as a RenderedFrame under a mutex, so test threads can read frames or wait for
 * them. The helpers build a 16 by 16 video type, connect an output to a filter's "In" pin, and
 * disconnect outputs when an Unplug goes out of scope.
 */
#include "tests/dshow_base/TestFilters.h"

#include <algorithm>
#include <cstring>

AM_MEDIA_TYPE VideoType(const GUID& subtype)
{
    AM_MEDIA_TYPE type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = subtype;
    // Everything but the dimensions stays zero.
    VIDEOINFOHEADER2 format{};
    format.bmiHeader.biWidth = 16;
    format.bmiHeader.biHeight = 16;
    type.SetFormat(FORMAT_VideoInfo2, format);
    return type;
}

TestSourcePin::TestSourcePin(TBCBaseFilter* filter, std::vector<AM_MEDIA_TYPE> types, int32_t buffers)
    : TBCBaseOutputPin(filter, "Out"), types_(std::move(types)), buffers_(buffers)
{
}

HRESULT TestSourcePin::CheckMediaType(const AM_MEDIA_TYPE* type)
{
    // The whole type must match one offered exactly, format included; a mismatch gives S_FALSE.
    return std::find(types_.begin(), types_.end(), *type) != types_.end() ? S_OK : S_FALSE;
}

HRESULT TestSourcePin::GetMediaType(int position, AM_MEDIA_TYPE* type)
{
    if (position < 0) return E_INVALIDARG;
    // Past the end gives VFW_S_NO_MORE_ITEMS, a success code that ends enumeration; a negative
    // position is an error.
    if (size_t(position) >= types_.size()) return VFW_S_NO_MORE_ITEMS;
    *type = types_[size_t(position)];
    return S_OK;
}

HRESULT TestSourcePin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    // Whatever the caller requested is overwritten; the result is the allocator's, and the granted
    // values are discarded.
    request->cBuffers = buffers_;
    request->cbBuffer = kBufferSize;
    ALLOCATOR_PROPERTIES actual;
    return allocator->SetProperties(request, &actual);
}

TestSource::TestSource(std::vector<AM_MEDIA_TYPE> types, int32_t buffers)
    : TBCBaseFilter(kTestClsid, "test source"), pin_(this, std::move(types), buffers)
{
}

HRESULT TestSource::Push(const SampleSpec& sampleSpec)
{
    ComPtr<IMediaSample> sample;
    // This can block while every buffer is out, and fails once the allocator is decommitted; the
    // error is passed back to the pusher.
    if (const HRESULT hr = pin_.GetDeliveryBuffer(sample.Put(), nullptr, nullptr, 0); FAILED(hr)) return hr;
    uint8_t* data = nullptr;
    sample->GetPointer(&data);
    // The whole buffer is filled, so the renderer's first byte shows which Push produced the
    // frame.
    std::memset(data, sampleSpec.fill, size_t(sample->GetSize()));
    // An untimed spec passes null for both times, clearing any time on the sample.
    sample->SetTime(sampleSpec.timed ? &sampleSpec.start : nullptr, sampleSpec.timed ? &sampleSpec.stop : nullptr);
    sample->SetDiscontinuity(sampleSpec.discontinuity);
    sample->SetSyncPoint(sampleSpec.sync);
    return pin_.Deliver(sample.Get());
}

RecordingRenderer::RecordingRenderer(std::vector<GUID> subtypes)
    : TBCBaseVideoRenderer(kTestClsid, "recording renderer"), subtypes_(std::move(subtypes))
{
}

HRESULT RecordingRenderer::CheckMediaType(const AM_MEDIA_TYPE* type)
{
    if (!type) return E_POINTER;
    const bool known = std::find(subtypes_.begin(), subtypes_.end(), type->subtype) != subtypes_.end();
    // Both the video major type and a listed subtype are required; any other type gives
    // E_INVALIDARG.
    return type->majortype == MEDIATYPE_Video && known ? S_OK : E_INVALIDARG;
}

HRESULT RecordingRenderer::DoRenderSample(IMediaSample* sample)
{
    RenderedFrame frame;
    REFERENCE_TIME stop = 0;
    // The GetTime result is ignored, so an untimed sample leaves frame.start at its default.
    sample->GetTime(&frame.start, &stop);
    // The stream time is taken as the sample renders, so it records when rendering happened rather
    // than the sample's stamp.
    StreamTime(&frame.streamTime);
    frame.discontinuity = sample->IsDiscontinuity() == S_OK;
    frame.sync = sample->IsSyncPoint() == S_OK;
    uint8_t* data = nullptr;
    sample->GetPointer(&data);
    frame.firstByte = data[0];
    frame.length = sample->GetActualDataLength();
    {
        std::lock_guard lock(mutex_);
        frames_.push_back(frame);
    }
    // Waiters are woken after the lock is released.
    rendered_.notify_all();
    return S_OK;
}

void RecordingRenderer::OnReceiveFirstSample(IMediaSample*)
{
    std::lock_guard lock(mutex_);
    ++firstSamples_;
}

std::vector<RenderedFrame> RecordingRenderer::Frames()
{
    std::lock_guard lock(mutex_);
    // A copy is returned so callers can read it without holding the lock.
    return frames_;
}

int RecordingRenderer::FirstSamples()
{
    std::lock_guard lock(mutex_);
    return firstSamples_;
}

bool RecordingRenderer::WaitForFrames(size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // Counts all frames so far, not new ones; false means the timeout passed first.
    return rendered_.wait_for(lock, timeout, [&] { return frames_.size() >= count; });
}

HRESULT ConnectTo(IPin* out, IBaseFilter* to)
{
    ComPtr<IPin> in;
    if (const HRESULT hr = to->FindPin("In", in.Put()); FAILED(hr)) return hr;
    // No partial type, so the pins negotiate freely.
    return out->Connect(in.Get(), nullptr);
}

Unplug::~Unplug()
{
    // Each end is disconnected on its own, since a pin's Disconnect leaves its peer connected;
    // unconnected outputs are skipped.
    for (IPin* out : outputs_) {
        ComPtr<IPin> peer;
        if (FAILED(out->ConnectedTo(peer.Put()))) continue;
        peer->Disconnect();
        out->Disconnect();
    }
}
