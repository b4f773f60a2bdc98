#pragma once
// A medium opened with libavformat: its streams, its packets in file order, and seeking.
// Every blocking call is bounded by the I/O time-outs and ends at once after Interrupt().Abort().
#include "filters/splitter/DemuxedPacket.h"
#include "filters/splitter/IoInterrupt.h"
#include "filters/splitter/TimestampContinuity.h"
#include "platform/com/HResult.h"

#include <chrono>
#include <deque>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

class Demuxer {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{5000};
    // A live playlist may wait for its next segment longer than a socket read takes.
    static constexpr std::chrono::milliseconds kReadTimeout{20000};

    Demuxer() = default;
    ~Demuxer();
    Demuxer(const Demuxer&) = delete;
    Demuxer& operator=(const Demuxer&) = delete;

    // S_OK only for a source with at least one audio or video stream of a known codec. Failures:
    // HRESULT_FILE_NOT_FOUND, VFW_E_TIMEOUT (dead or silent server), VFW_E_UNSUPPORTED_STREAM (also
    // for a local name that is no regular file, which is never opened), E_ACCESSDENIED (a name that
    // is neither a local file nor a permitted stream address: pipe:, concat:, a listening udp://
    // ..., refused before FFmpeg sees it), E_FAIL. Nothing opened may go beyond what the url's kind
    // needs (FFmpeg's protocol_whitelist).
    // io: the medium's bytes come from there rather than from the url, which then only names it;
    // the caller frees io after this object.
    HRESULT Open(const std::string& url, AVIOContext* io = nullptr);

    // The streams found when opening; streams that appear later are not read.
    int StreamCount() const { return streamCount_; }
    const AVStream& Stream(int index) const { return *context_->streams[index]; }
    // Whether the stream can travel to a decoder: audio, video or subtitles of a known codec.
    bool IsPlayable(int index) const;

    const AVDictionary* Metadata() const { return context_->metadata; }  // the container's tags
    REFERENCE_TIME Duration() const;                                     // 0 when unknown (live)
    // Whether any position can be reached: a known length and a source that moves (a server that
    // answers byte ranges). Other sources play from the start and only go back over what was kept.
    bool CanSeek() const;

    // Disabled streams are not read (AVDISCARD_ALL).
    void SetStreamEnabled(int index, bool enabled);

    // The next packet of an enabled stream; nullopt at the end of the medium, on a read error or abort.
    // Its times run on across a jump of the source's clock (TimestampContinuity).
    std::optional<DemuxedPacket> Read();

    // Moves to the key frame at or before `position` (from the start of the medium) of
    // `referenceStream` (-1: any stream). Packets read ahead are dropped. A source that cannot
    // move goes back over the packets it kept (kReplayBytes) and no further: false beyond them.
    bool Seek(REFERENCE_TIME position, int referenceStream);

    // What a source that cannot move keeps of its latest packets, so that the graph's restart
    // after the cue (and a track change) reads them again instead of losing them.
    static constexpr size_t kReplayBytes = 32u << 20;

    // The presentation time of the next packet of `stream`; packets read to find it stay queued
    // for Read.
    std::optional<REFERENCE_TIME> PeekStartTime(int stream);

    IoInterrupt& Interrupt() { return interrupt_; }
    // After an aborted read: clears the abort and the I/O error it left, so reading may go on.
    void RecoverFromAbort();

private:
    std::optional<DemuxedPacket> ReadFromSource();
    void Keep(const DemuxedPacket& packet);
    bool Replay(REFERENCE_TIME position, int referenceStream);
    std::optional<REFERENCE_TIME> ToMediaTime(int64_t timestamp, AVRational timeBase) const;

    IoInterrupt interrupt_;
    AVFormatContext* context_ = nullptr;
    TimestampContinuity continuity_;
    int streamCount_ = 0;
    REFERENCE_TIME startTime_ = 0;
    bool movableSource_ = true;
    std::deque<DemuxedPacket> readAhead_;
    std::deque<DemuxedPacket> kept_;  // sources that cannot move: their latest packets, in file order
    size_t keptBytes_ = 0;
    bool keptFromStart_ = true;  // no packet was dropped from kept_ yet
};
