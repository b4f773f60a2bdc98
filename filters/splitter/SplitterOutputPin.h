#pragma once
// An output pin of the splitter ("Video", "Audio" or "Subtitle"): it carries the selected stream
// of its kind and, while streaming, a thread of its own moves packets from the pin's queue into
// samples of the downstream allocator.
#include "filters/splitter/PacketQueues.h"
#include "filters/splitter/StreamSegment.h"
#include "filters/splitter/StreamDescription.h"
#include "platform/dshow/base/BaseOutputPin.h"

#include <atomic>
#include <mutex>
#include <thread>

class SplitterOutputPin final : public TBCBaseOutputPin {
public:
    // `name` is also the pin id.
    SplitterOutputPin(TBCBaseFilter* filter, const std::string& name, PacketQueues& queues, size_t queue,
                      const StreamRecord& stream);
    ~SplitterOutputPin() override;

    // Only the carried stream's type.
    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

    // The rest is called by the filter with its control lock held, while not delivering.
    int Stream() const { return stream_.index; }
    size_t Queue() const { return queue_; }
    // S_OK when the pin may carry `stream`: when connected and the type differs, the downstream
    // pin must accept the new type (VFW_E_TYPE_NOT_ACCEPTED otherwise).
    HRESULT CheckCarry(const StreamRecord& stream);
    // Carries `stream` from now on; when its type differs, the first sample announces it.
    void CarryStream(const StreamRecord& stream);

    // Starts the delivery thread. Before its first sample (or the end of stream) it sends the
    // segment downstream as `segment` then says (the demux thread may have moved it), at `rate`;
    // packets that end by its resume point are marked preroll.
    void StartDelivery(const StreamSegment& segment, REFERENCE_TIME segmentStop, double rate);
    // Unblocks the delivery thread wherever it waits: flushes downstream and decommits.
    void InterruptDelivery();
    // Joins the delivery thread and ends the downstream flush.
    void FinishDelivery();
    bool Delivering() const { return thread_.joinable(); }

    // The start of the last sample delivered, from the start of the medium.
    std::optional<REFERENCE_TIME> LastDeliveredStart() const;

private:
    void DeliveryLoop();
    void DeliverSegment();
    HRESULT DeliverPacket(const DemuxedPacket& packet);
    HRESULT GetSample(size_t bytes, ComPtr<IMediaSample>* sample);
    HRESULT GetOversizeSample(size_t bytes, ComPtr<IMediaSample>* sample);

    PacketQueues& queues_;
    const size_t queue_;
    StreamRecord stream_;
    bool announceType_ = false;
    bool discontinuity_ = false;
    const StreamSegment* segment_ = nullptr;
    bool segmentSent_ = false;
    REFERENCE_TIME segmentStop_ = 0;
    double segmentRate_ = 1.0;
    REFERENCE_TIME segmentStart_ = 0;
    REFERENCE_TIME prerollEnd_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    static constexpr REFERENCE_TIME kNoTime = INT64_MIN;
    std::atomic<REFERENCE_TIME> lastStart_{kNoTime};

    // Buffers for packets larger than the downstream allocator's; replaced when one is too small.
    std::mutex oversizeLock_;
    ComPtr<IMemAllocator> oversize_;
    int32_t oversizeBytes_ = 0;
};
