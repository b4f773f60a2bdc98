/*
 * Implements the libavformat test source. The constructor opens the file and picks one stream, and
 * the pin offers only that stream's media type. Push reads packets and passes those of the chosen
 * stream to Deliver. Deliver copies each one into a sample timed relative to the stream's start.
 * Restart seeks back and flushes downstream. discontinuity_ marks the first sample after
 * construction or a restart.
 */
#include "PacketSource.h"

#include "filters/common/CodecFormat.h"
#include "filters/common/DisplayOrientation.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr CLSID kSourceClsid = MakeGuid("{3F0A9C51-6E2B-4D8A-9B7C-1E5D2A8F4C61}");
// Each sample buffer is 4 MiB. A larger packet fails in Deliver with E_OUTOFMEMORY.
constexpr int32_t kPacketBufferBytes = 4 << 20;

}  // namespace

PacketSourcePin::PacketSourcePin(PacketSource* source) : TBCBaseOutputPin(source, "Out"), source_(source) {}

HRESULT PacketSourcePin::CheckMediaType(const AM_MEDIA_TYPE* type)
{
    return type && *type == source_->MediaType() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT PacketSourcePin::GetMediaType(int position, AM_MEDIA_TYPE* type)
{
    // Only position 0 exists: negative positions are invalid, and any higher one ends the
    // enumeration.
    if (position != 0) return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
    *type = source_->MediaType();
    return S_OK;
}

HRESULT PacketSourcePin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    ALLOCATOR_PROPERTIES wanted = *request, actual;
    // The request is raised to at least 2 buffers of 4 MiB; larger requests are kept as asked.
    wanted.cBuffers = std::max(wanted.cBuffers, 2);
    wanted.cbBuffer = std::max(wanted.cbBuffer, kPacketBufferBytes);
    return allocator->SetProperties(&wanted, &actual);
}

PacketSource::PacketSource(const std::string& path, AVMediaType kind)
    : TBCBaseFilter(kSourceClsid, "packet source"), pin_(this)
{
    // On any failure stream_ stays null, so Opened() is false. MediaType, Push, Restart and
    // Deliver all dereference stream_ and need Opened() to be true.
    if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0) return;
    if (avformat_find_stream_info(format_, nullptr) < 0) return;
    const int index = av_find_best_stream(format_, kind, -1, -1, nullptr, 0);
    if (index >= 0) stream_ = format_->streams[index];
}

PacketSource::~PacketSource() { avformat_close_input(&format_); }

AM_MEDIA_TYPE PacketSource::MediaType() const
{
    return MediaTypeFromCodecParameters(*stream_->codecpar, stream_->avg_frame_rate, StreamOrientation(*stream_));
}

bool PacketSource::Push(int count)
{
    // A negative count loops until av_read_frame fails. Only packets of the chosen stream count
    // towards count.
    for (int i = 0; count < 0 || i < count;) {
        if (av_read_frame(format_, packet_.get()) < 0) return false;
        if (packet_->stream_index == stream_->index) {
            EXPECT_EQ(Deliver(*packet_), S_OK);
            ++i;
        }
        // Every packet read is unreferenced, whether or not it was delivered, so packet_ can be
        // reused.
        av_packet_unref(packet_.get());
    }
    return true;
}

void PacketSource::Restart()
{
    pin_.DeliverBeginFlush();
    // Seeks to the stream's start_time, or to 0 when it is unknown. AVSEEK_FLAG_BACKWARD lands on
    // a key frame at or before that point.
    av_seek_frame(format_, stream_->index, stream_->start_time == AV_NOPTS_VALUE ? 0 : stream_->start_time,
                  AVSEEK_FLAG_BACKWARD);
    pin_.DeliverEndFlush();
    pin_.DeliverNewSegment(0, kMaxTime, 1.0);
    discontinuity_ = true;
}

HRESULT PacketSource::Deliver(const AVPacket& packet)
{
    ComPtr<IMediaSample> sample;
    if (const HRESULT hr = pin_.GetDeliveryBuffer(sample.Put(), nullptr, nullptr, 0); FAILED(hr)) return hr;
    uint8_t* data = nullptr;
    sample->GetPointer(&data);
    if (packet.size > sample->GetSize()) return E_OUTOFMEMORY;
    std::memcpy(data, packet.data, size_t(packet.size));
    sample->SetActualDataLength(packet.size);

    // Times are measured from start_time. With time_base 1/90000, origin 90000 and pts 93600, the
    // start is 3600 ticks, that is 0.04 s expressed in kUnitsPerSecond units.
    const int64_t origin = stream_->start_time == AV_NOPTS_VALUE ? 0 : stream_->start_time;
    const AVRational units{1, int(kUnitsPerSecond)};
    if (packet.pts != AV_NOPTS_VALUE) {
        REFERENCE_TIME start = av_rescale_q(packet.pts - origin, stream_->time_base, units);
        REFERENCE_TIME stop = start + av_rescale_q(packet.duration, stream_->time_base, units);
        // A stop is set only when the duration is positive; otherwise the sample carries a start
        // alone.
        sample->SetTime(&start, packet.duration > 0 ? &stop : nullptr);
    }
    if (packet.dts != AV_NOPTS_VALUE) {
        int64_t decodeStart = av_rescale_q(packet.dts - origin, stream_->time_base, units);
        // SetMediaTime takes a pair, so the decode time is given as dts to dts + 1.
        int64_t decodeStop = decodeStart + 1;
        sample->SetMediaTime(&decodeStart, &decodeStop);
    }
    sample->SetSyncPoint(packet.flags & AV_PKT_FLAG_KEY);
    // discontinuity_ is cleared once it is set on a sample, so only the first sample after
    // construction or Restart carries it.
    sample->SetDiscontinuity(discontinuity_);
    discontinuity_ = false;
    ++delivered_;
    return pin_.Deliver(sample.Get());
}
