/*
 * Feeds one downstream pin from one packet queue. StartDelivery commits the allocators and starts
 * a thread running DeliveryLoop. That loop pops packets, sends the segment once before the first
 * sample or the end of stream, copies each packet into a sample timed from the segment start, and
 * delivers it. InterruptDelivery sets stopping_, begins a downstream flush and decommits both
 * pools so that a blocked GetBuffer or Deliver returns; FinishDelivery must come after it, to join
 * the thread and end the flush. A packet too large for the downstream buffers goes into a private
 * pool guarded by oversizeLock_, because interruption runs on another thread.
 */
#include "filters/splitter/SplitterOutputPin.h"

#include "platform/dshow/base/MediaSample.h"  // MemAllocator.h needs the sample complete
#include "platform/dshow/base/MemAllocator.h"

#include <algorithm>
#include <cstring>

namespace {

// Minimum buffer count asked of the downstream allocator; a request for more is kept.
constexpr int32_t kBufferCount = 8;
// Buffer count of each private pool made for packets that do not fit the downstream buffers.
constexpr int32_t kOversizeBufferCount = 2;

}  // namespace

SplitterOutputPin::SplitterOutputPin(TBCBaseFilter* filter, const std::string& name, PacketQueues& queues, size_t queue,
                                     const StreamRecord& stream)
    : TBCBaseOutputPin(filter, name, name), queues_(queues), queue_(queue), stream_(stream)
{
}

SplitterOutputPin::~SplitterOutputPin()
{
    // A joinable std::thread that is destroyed calls std::terminate, so a thread still joinable is
    // joined here.
    if (thread_.joinable()) thread_.join();
}

HRESULT SplitterOutputPin::CheckMediaType(const AM_MEDIA_TYPE* type)
{
    if (!type) return E_POINTER;
    // S_FALSE rather than an error: any type but the carried one is just refused.
    return *type == stream_.mediaType ? S_OK : S_FALSE;
}

HRESULT SplitterOutputPin::GetMediaType(int position, AM_MEDIA_TYPE* type)
{
    if (position < 0) return E_INVALIDARG;
    // Only position 0 offers a type, the carried one.
    if (position > 0) return VFW_S_NO_MORE_ITEMS;
    *type = stream_.mediaType;
    return S_OK;
}

HRESULT SplitterOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    ALLOCATOR_PROPERTIES wanted = *request;
    wanted.cBuffers = std::max(wanted.cBuffers, kBufferCount);
    // The size comes from the stream kind: for 1920x1080 video, 2,073,600 bytes, unless downstream
    // asked for more.
    wanted.cbBuffer = std::max(wanted.cbBuffer, InitialBufferSize(stream_.facts));
    // An alignment of 0 is raised to 1.
    wanted.cbAlign = std::max(wanted.cbAlign, 1);
    ALLOCATOR_PROPERTIES actual;
    const HRESULT hr = allocator->SetProperties(&wanted, &actual);
    if (FAILED(hr)) return hr;
    // The allocator may settle on less than asked, and zero buffers or zero bytes cannot hold a
    // sample.
    return actual.cBuffers > 0 && actual.cbBuffer > 0 ? S_OK : E_FAIL;
}

HRESULT SplitterOutputPin::CheckCarry(const StreamRecord& stream)
{
    // An unconnected pin, or an unchanged type, needs no downstream consent.
    if (!IsConnected() || stream.mediaType == CurrentMediaType()) return S_OK;
    return ConnectedPin()->QueryAccept(&stream.mediaType) == S_OK ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

void SplitterOutputPin::CarryStream(const StreamRecord& stream)
{
    if (IsConnected() && stream.mediaType != CurrentMediaType()) {
        TBCBasePin::SetMediaType(&stream.mediaType);
        // The type goes out on the next sample, and the flag stays set until a delivery succeeds.
        announceType_ = true;
    }
    stream_ = stream;
}

void SplitterOutputPin::StartDelivery(const StreamSegment& segment, REFERENCE_TIME segmentStop, double rate)
{
    // Committed before the thread starts, so its first GetDeliveryBuffer does not fail as
    // uncommitted.
    if (Allocator()) Allocator()->Commit();
    {
        std::lock_guard lock(oversizeLock_);
        if (oversize_) oversize_->Commit();
    }
    // Only a pointer is kept, so the segment must outlive the thread; its times are read when the
    // segment is sent, not here.
    segment_ = &segment;
    segmentSent_ = false;
    segmentStop_ = segmentStop;
    segmentRate_ = rate;
    discontinuity_ = true;
    stopping_ = false;
    // Reset so that LastDeliveredStart reports nothing until this run delivers a timed sample.
    lastStart_ = kNoTime;
    thread_ = std::thread([this] { DeliveryLoop(); });
}

void SplitterOutputPin::InterruptDelivery()
{
    // Set first, so that the loop does not send end of stream when the flush makes a delivery
    // fail, and so that GetOversizeSample makes no new pool after the decommit below.
    stopping_ = true;
    DeliverBeginFlush();
    if (Allocator()) Allocator()->Decommit();
    std::lock_guard lock(oversizeLock_);
    if (oversize_) oversize_->Decommit();
}

void SplitterOutputPin::FinishDelivery()
{
    // The flush ends only once the thread is gone, so no sample of the old run arrives after it.
    if (thread_.joinable()) thread_.join();
    DeliverEndFlush();
}

std::optional<REFERENCE_TIME> SplitterOutputPin::LastDeliveredStart() const
{
    const REFERENCE_TIME last = lastStart_.load();
    if (last == kNoTime) return std::nullopt;
    return last;
}

void SplitterOutputPin::DeliveryLoop()
{
    for (;;) {
        DemuxedPacket packet;
        switch (queues_.Pop(queue_, &packet)) {
        case PacketQueues::PopResult::Stopped: return;
        case PacketQueues::PopResult::End:
            // A run with no packets still sends its segment before the end of stream.
            DeliverSegment();
            DeliverEndOfStream();
            return;
        case PacketQueues::PopResult::Packet: DeliverSegment(); break;
        }
        if (FAILED(DeliverPacket(packet))) {
            queues_.Close(queue_);  // the demuxer must not wait for this pin
            // A failure caused by the interruption's flush gets no end of stream.
            if (!stopping_) DeliverEndOfStream();
            return;
        }
    }
}

void SplitterOutputPin::DeliverSegment()
{
    if (segmentSent_) return;
    // Read now rather than at StartDelivery, since the demux thread may have moved the segment.
    const StreamSegment::Times times = segment_->Get();
    segmentStart_ = times.start;
    prerollEnd_ = times.resumeAt;
    DeliverNewSegment(times.start, segmentStop_, segmentRate_);
    segmentSent_ = true;
}

HRESULT SplitterOutputPin::DeliverPacket(const DemuxedPacket& packet)
{
    ComPtr<IMediaSample> sample;
    HRESULT hr = GetSample(packet.Size(), &sample);
    if (FAILED(hr)) return hr;

    uint8_t* data = nullptr;
    sample->GetPointer(&data);
    std::memcpy(data, packet.packet->data, packet.Size());
    sample->SetActualDataLength(int32_t(packet.Size()));

    if (packet.start) {
        // Times are relative to the segment start: with segmentStart_ 50,000,000, a packet at
        // 50,400,000 gets 400,000.
        const REFERENCE_TIME start = *packet.start - segmentStart_;
        const REFERENCE_TIME stop = packet.stop ? *packet.stop - segmentStart_ : 0;
        sample->SetTime(&start, packet.stop ? &stop : nullptr);
        // Decoded on the way to the segment start or a switch's resume point, never shown: only a
        // packet known to end by then.
        sample->SetPreroll(packet.stop && *packet.stop <= prerollEnd_);
    }
    if (packet.decodeTime) {
        const REFERENCE_TIME decodeStart = *packet.decodeTime - segmentStart_;
        // The decode span takes the packet's duration, and it is zero long without both a start
        // and a stop.
        const REFERENCE_TIME decodeStop =
            decodeStart + (packet.start && packet.stop ? *packet.stop - *packet.start : 0);
        sample->SetMediaTime(&decodeStart, &decodeStop);
    }
    sample->SetSyncPoint(packet.keyFrame);
    sample->SetDiscontinuity(discontinuity_);
    if (announceType_) sample->SetMediaType(&stream_.mediaType);

    hr = Deliver(sample.Get());
    if (FAILED(hr)) return hr;
    discontinuity_ = false;
    announceType_ = false;
    // lastStart_ keeps medium time, not the segment-relative time set on the sample.
    if (packet.start) lastStart_ = *packet.start;
    return S_OK;
}

HRESULT SplitterOutputPin::GetSample(size_t bytes, ComPtr<IMediaSample>* sample)
{
    const HRESULT hr = GetDeliveryBuffer(sample->Put(), nullptr, nullptr, 0);
    if (FAILED(hr)) return hr;
    // A large enough downstream buffer is used as is; otherwise it is released before the private
    // pool is asked.
    if (size_t((*sample)->GetSize()) >= bytes) return S_OK;
    sample->Reset();
    return GetOversizeSample(bytes, sample);
}

HRESULT SplitterOutputPin::GetOversizeSample(size_t bytes, ComPtr<IMediaSample>* sample)
{
    // The cap keeps bytes + bytes / 2 within the int32_t cbBuffer.
    if (bytes > size_t(INT32_MAX / 2)) return E_OUTOFMEMORY;
    ComPtr<IMemAllocator> allocator;
    {
        std::lock_guard lock(oversizeLock_);
        if (stopping_) return VFW_E_NOT_COMMITTED;
        if (!oversize_ || size_t(oversizeBytes_) < bytes) {
            // The old pool lives on in the samples still downstream.
            ComPtr<IMemAllocator> bigger = MakeCom<TBCMemAllocator>();
            // Half again the packet size, so that slightly larger packets reuse the pool: a 40 MB
            // packet gets two 60 MB buffers.
            ALLOCATOR_PROPERTIES wanted{kOversizeBufferCount, int32_t(bytes + bytes / 2), 16, 0};
            ALLOCATOR_PROPERTIES actual;
            HRESULT hr = bigger->SetProperties(&wanted, &actual);
            if (SUCCEEDED(hr)) hr = bigger->Commit();
            if (FAILED(hr)) return hr;
            // The old pool is dropped only after the new one commits, so a failure leaves the old
            // pool in place.
            if (oversize_) oversize_->Decommit();
            oversize_ = bigger;
            oversizeBytes_ = actual.cbBuffer;
        }
        allocator = oversize_;
    }
    // GetBuffer runs outside the lock, so that waiting for a free buffer does not block
    // InterruptDelivery, whose decommit ends the wait.
    return allocator->GetBuffer(sample->Put(), nullptr, nullptr, 0);
}
