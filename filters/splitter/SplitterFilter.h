#pragma once
// The splitter source filter: opens a file or URL with libavformat and offers one output pin per
// kind of stream ("Video", "Audio", "Subtitle"), each carrying the selected stream of its kind.
#include "filters/splitter/DemuxThread.h"
#include "filters/splitter/LavSplitterSettings.h"
#include "filters/splitter/SongTags.h"
#include "filters/splitter/SplitterOutputPin.h"
#include "filters/splitter/SplitterSettings.h"
#include "filters/splitter/StreamSegment.h"
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/base/BaseFilter.h"

#include <memory>
#include <mutex>

// Threads: state changes, seeking, stream switching and Load are serialised by the control lock
// (taken before the filter lock); they stop the demux and delivery threads before touching the
// demuxer and restart them afterwards. A run's seek is the demux thread's own first step, and a
// read stuck in the source is aborted when stopping, so no caller but Load waits for the source
// (and a key-frame seek, for where it lands). Those threads take neither lock; the segment they
// share with the filter has its own. AbortOperation takes only the open lock, so that it reaches a
// Load blocked in opening while Load holds the control lock.
class SplitterFilter final : public TBCBaseFilter,
                             public IFileSourceFilter,
                             public IAMOpenProgress,
                             public IAMStreamSelect,
                             public ILAVFSettings,
                             public ITrackInfo,
                             public IStreamTracks,
                             public IFontAttachments,
                             public IMediaTags,
                             public IMediaSeeking,
                             public IAMFilterMiscFlags {
public:
    SplitterFilter();

    HRESULT QueryInterface(const IID& riid, void** out) override;
    ORBISK_FORWARD_REFCOUNT(TBCBaseFilter)

    // IBaseFilter: Pause from Stopped starts streaming, Stop ends it (SplitterStreaming.cpp).
    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME streamStart) override;
    int GetPinCount() override;
    TBCBasePin* GetPin(int index) override;

    // IFileSourceFilter
    HRESULT Load(const std::string& fileName, const AM_MEDIA_TYPE* type) override;
    HRESULT GetCurFile(std::string* fileName, AM_MEDIA_TYPE* type) override;

    // IAMOpenProgress: AbortOperation, from any thread, makes a Load under way return E_ABORT
    // at once and leave the filter as it was; without one it does nothing.
    HRESULT QueryProgress(int64_t* total, int64_t* current) override;
    HRESULT AbortOperation() override;

    // IAMStreamSelect: one entry per video, audio and subtitle stream in file order;
    // group kVideoGroup, kAudioGroup or kSubtitleGroup.
    HRESULT Count(uint32_t* streams) override;
    HRESULT Info(int32_t index, AM_MEDIA_TYPE* type, uint32_t* flags, uint32_t* lcid, uint32_t* group,
                 std::string* name, IUnknown** object, IUnknown** unk) override;
    HRESULT Enable(int32_t index, uint32_t flags) override;

    // ILAVFSettings
    HRESULT SetRuntimeConfig(bool runtimeConfig) override;
    HRESULT GetPreferredLanguages(std::string* languages) override;
    HRESULT SetPreferredLanguages(const std::string& languages) override;
    HRESULT GetPreferredSubtitleLanguages(std::string* languages) override;
    HRESULT SetPreferredSubtitleLanguages(const std::string& languages) override;
    LAVSubtitleMode GetSubtitleMode() override;
    HRESULT SetSubtitleMode(LAVSubtitleMode mode) override;
    bool GetPreferHighQualityAudioStreams() override;
    HRESULT SetPreferHighQualityAudioStreams(bool enabled) override;
    bool GetTrayIcon() override;
    HRESULT SetTrayIcon(bool enabled) override;
    uint32_t GetMaxQueueMemSize() override;
    HRESULT SetMaxQueueMemSize(uint32_t megabytes) override;

    // ITrackInfo: every stream of the medium.
    uint32_t GetTrackCount() override;
    bool GetTrackInfo(uint32_t track, TrackElement* info) override;
    bool GetTrackExtendedInfo(uint32_t track, void* info) override;
    std::string GetTrackCodecID(uint32_t track) override;
    std::string GetTrackName(uint32_t track) override;
    std::string GetTrackCodecName(uint32_t track) override;
    std::string GetTrackCodecInfoURL(uint32_t track) override;
    std::string GetTrackCodecDownloadURL(uint32_t track) override;

    // IStreamTracks
    int32_t TrackOfStream(int32_t index) override;

    // IFontAttachments: the medium's attached fonts, read at Load.
    uint32_t FontCount() override;
    bool GetFont(uint32_t index, std::string* name, std::vector<uint8_t>* data) override;

    // IMediaTags: read at Load.
    std::string GetTag(const std::string& name) override;
    bool GetCoverArt(std::vector<uint8_t>* picture) override;

    // IMediaSeeking: media time only; positions from the start of the medium.
    HRESULT GetCapabilities(uint32_t* capabilities) override;
    HRESULT CheckCapabilities(uint32_t* capabilities) override;
    HRESULT IsFormatSupported(const GUID* format) override;
    HRESULT QueryPreferredFormat(GUID* format) override;
    HRESULT GetTimeFormat(GUID* format) override;
    HRESULT IsUsingTimeFormat(const GUID* format) override;
    HRESULT SetTimeFormat(const GUID* format) override;
    HRESULT GetDuration(int64_t* duration) override;
    HRESULT GetStopPosition(int64_t* stop) override;
    HRESULT GetCurrentPosition(int64_t* current) override;  // the current segment's start
    HRESULT ConvertTimeFormat(int64_t* target, const GUID* targetFormat, int64_t source,
                              const GUID* sourceFormat) override;
    HRESULT SetPositions(int64_t* current, uint32_t currentFlags, int64_t* stop, uint32_t stopFlags) override;
    HRESULT GetPositions(int64_t* current, int64_t* stop) override;
    HRESULT GetAvailable(int64_t* earliest, int64_t* latest) override;
    // While streaming, a new rate starts a new segment where playback is (a flush, no jump).
    HRESULT SetRate(double rate) override;
    HRESULT GetRate(double* rate) override;
    HRESULT GetPreroll(int64_t* preroll) override;

    // IAMFilterMiscFlags
    uint32_t GetMiscFlags() override;

private:
    ~SplitterFilter() override;

    void CreatePins();
    SplitterOutputPin* PinOfKind(AVMediaType kind) const;
    const StreamRecord* Track(uint32_t track) const;
    int SeekReferenceStream() const;
    // Where playback is, from the segment start, the stream time and the rate.
    REFERENCE_TIME PlayingPosition(const SplitterOutputPin& switched) const;
    const SplitterOutputPin* TimedPin() const;  // the connected video pin, else audio, else subtitles
    REFERENCE_TIME StopPosition() const;
    size_t QueueMemoryBytes() const;

    void StartStreaming();
    void StopStreaming();

    uint64_t AbortRequests();
    bool BeginOpen(IoInterrupt& interrupt, uint64_t abortsBefore);
    bool EndOpen(uint64_t abortsBefore);

    mutable std::recursive_mutex controlLock_;
    SplitterSettings settings_;
    std::string url_;
    std::unique_ptr<Demuxer> demuxer_;
    std::vector<StreamRecord> streams_;
    std::vector<int> selectable_;  // stream indices listed by IAMStreamSelect
    struct AttachedFont {
        std::string name;
        std::vector<uint8_t> data;
    };
    std::vector<AttachedFont> fonts_;  // set by Load only, before any pin connects
    SongTags song_;                    // set by Load only
    std::unique_ptr<PacketQueues> queues_;
    std::vector<std::unique_ptr<SplitterOutputPin>> pins_;
    DemuxThread demuxThread_;
    bool streaming_ = false;

    // Sample times count from the segment start; a stream switch resumes within the segment, and
    // what comes before the resume point travels as preroll.
    StreamSegment segment_;
    REFERENCE_TIME pausedStreamTime_ = 0;     // the stream time reached at the last pause in this segment
    REFERENCE_TIME stopPosition_ = kMaxTime;  // kMaxTime: the end of the medium
    double rate_ = 1.0;                       // of every segment, given with NewSegment
    bool seekToKeyFrame_ = false;
    bool needSeek_ = false;  // the demuxer is not where the next start begins

    // A Load is cancelled by any AbortOperation after it began, whether that comes before its
    // demuxer exists, during the opening or just after it.
    std::mutex openLock_;
    uint64_t abortRequests_ = 0;
    IoInterrupt* openingInterrupt_ = nullptr;  // the opening demuxer's, while Open runs
};
