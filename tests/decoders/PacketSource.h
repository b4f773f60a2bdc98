#pragma once
// A source filter for tests: reads one stream of a media file with libavformat and delivers its
// packets, on the caller's thread, as the splitter would (times from the stream's start, pts as the
// sample time, dts as the media time, key frames as sync points).
#include "filters/decoding/FfmpegHandles.h"
#include "platform/dshow/base/BaseFilter.h"
#include "platform/dshow/base/BaseOutputPin.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <string>

class PacketSource;

class PacketSourcePin final : public TBCBaseOutputPin {
public:
    explicit PacketSourcePin(PacketSource* source);
    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

private:
    PacketSource* const source_;
};

class PacketSource final : public TBCBaseFilter {
public:
    // Opens the best stream of `kind` in `path`; Opened() tells whether that worked.
    PacketSource(const std::string& path, AVMediaType kind);

    int GetPinCount() override { return 1; }
    TBCBasePin* GetPin(int index) override { return index == 0 ? &pin_ : nullptr; }
    IPin* Pin() { return &pin_; }

    bool Opened() const { return stream_ != nullptr; }
    const AVStream& Stream() const { return *stream_; }
    AM_MEDIA_TYPE MediaType() const;

    // Delivers up to `count` packets of the stream (all when negative); false at the file's end.
    bool Push(int count = -1);
    // Rewinds to the start: flush, new segment, discontinuity on the next packet.
    void Restart();
    // A new segment from the start at `rate`, without a flush.
    void NewSegment(double rate) { pin_.DeliverNewSegment(0, kMaxTime, rate); }
    void EndOfStream() { pin_.DeliverEndOfStream(); }
    int Delivered() const { return delivered_; }

private:
    ~PacketSource() override;
    HRESULT Deliver(const AVPacket& packet);

    PacketSourcePin pin_;
    AVFormatContext* format_ = nullptr;
    AVStream* stream_ = nullptr;
    PacketPtr packet_{av_packet_alloc()};
    bool discontinuity_ = true;
    int delivered_ = 0;
};
