#include "filters/splitter/Demuxer.h"

#include "filters/splitter/LocalSource.h"
#include "platform/address/StreamAddress.h"

#include <cerrno>
#include <string_view>

namespace {

constexpr AVRational kHundredNanoseconds{1, int(kUnitsPerSecond)};
constexpr int kPeekPacketLimit = 2000;

const char* const kSocketTimeoutMicroseconds = "5000000";

// What a permitted address may open underneath: HLS its playlists, segments and keys (crypto over
// the network, never file, concat or data), RTSP its control connection and RTP/SRTP over UDP,
// rtmpt/rtmpts/rtmpe their HTTP and encryption layers, https and rtmps TLS.
const char* const kNetworkProtocols =
    "http,https,httpproxy,tls,tcp,udp,rtp,srtp,srt,crypto,hls,rtmp,rtmps,rtmpt,"
    "rtmpe,rtmpte,rtmpts,ffrtmphttp,ffrtmpcrypt,mmsh,mmst,ftp";

// The protocols an open of url may use; null when url names no source the player reads from.
const char* ProtocolsFor(const std::string& url)
{
    if (IsLocalFile(url)) return "file";
    return IsPermittedAddress(url) ? kNetworkProtocols : nullptr;
}

HRESULT OpenFailure(int error)
{
    if (error == AVERROR(ENOENT)) return HRESULT_FILE_NOT_FOUND;
    if (error == AVERROR_EXIT || error == AVERROR(ETIMEDOUT)) return VFW_E_TIMEOUT;
    if (error == AVERROR_INVALIDDATA || error == AVERROR_DEMUXER_NOT_FOUND) return VFW_E_UNSUPPORTED_STREAM;
    return E_FAIL;
}

// A playlist's formats fetch each segment by themselves: their seeking does not move the input
// that read the playlist.
bool FetchesSegmentsItself(const AVInputFormat& format)
{
    const std::string_view name = format.name;
    return name == "hls" || name == "dash";
}

std::optional<DemuxedPacket> Clone(const DemuxedPacket& packet)
{
    PacketPtr copy(av_packet_clone(packet.packet.get()));
    if (!copy) return std::nullopt;
    return DemuxedPacket{std::move(copy), packet.stream, packet.start, packet.stop, packet.decodeTime, packet.keyFrame};
}

}  // namespace

Demuxer::~Demuxer() { avformat_close_input(&context_); }

HRESULT Demuxer::Open(const std::string& url, AVIOContext* io)
{
    if (context_) return E_UNEXPECTED;
    const char* const protocols = ProtocolsFor(url);
    if (!protocols) return E_ACCESSDENIED;
    if (!io && IsLocalSpecialFile(url)) return VFW_E_UNSUPPORTED_STREAM;
    context_ = avformat_alloc_context();
    if (!context_) return E_OUTOFMEMORY;
    context_->interrupt_callback = interrupt_.Callback();
    if (io) {
        context_->pb = io;
        context_->flags |= AVFMT_FLAG_CUSTOM_IO;
    }

    // Each protocol names its socket time-out differently; unknown names are left unused. For
    // rtmp "timeout" means waiting for a caller, which would make it listen instead of connect.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", protocols, 0);
    if (url.rfind("rtmp", 0) != 0) av_dict_set(&options, "timeout", kSocketTimeoutMicroseconds, 0);
    av_dict_set(&options, "rw_timeout", kSocketTimeoutMicroseconds, 0);
    av_dict_set(&options, "stimeout", kSocketTimeoutMicroseconds, 0);
    interrupt_.Arm(kConnectTimeout);
    int error = avformat_open_input(&context_, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (error < 0) return OpenFailure(error);  // context_ was freed and cleared

    interrupt_.Arm(kReadTimeout);
    error = avformat_find_stream_info(context_, nullptr);
    if (error < 0) return OpenFailure(error);

    streamCount_ = int(context_->nb_streams);
    continuity_ = TimestampContinuity(context_->iformat->flags & AVFMT_TS_DISCONT);
    // A server that does not answer byte ranges, a pipe, a live feed.
    movableSource_ =
        !context_->pb || (context_->pb->seekable & AVIO_SEEKABLE_NORMAL) || FetchesSegmentsItself(*context_->iformat);
    if (context_->start_time != AV_NOPTS_VALUE)
        startTime_ = av_rescale_q(context_->start_time, AV_TIME_BASE_Q, kHundredNanoseconds);

    bool hasAudioOrVideo = false;
    for (int i = 0; i < StreamCount(); ++i) {
        const AVMediaType type = Stream(i).codecpar->codec_type;
        if (IsPlayable(i) && (type == AVMEDIA_TYPE_AUDIO || type == AVMEDIA_TYPE_VIDEO)) hasAudioOrVideo = true;
        SetStreamEnabled(i, false);
    }
    return hasAudioOrVideo ? S_OK : VFW_E_UNSUPPORTED_STREAM;
}

bool Demuxer::IsPlayable(int index) const
{
    const AVStream& stream = Stream(index);
    if (stream.codecpar->codec_id == AV_CODEC_ID_NONE) return false;
    switch (stream.codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO: return !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC);  // cover art
    case AVMEDIA_TYPE_AUDIO:
    case AVMEDIA_TYPE_SUBTITLE: return true;
    default: return false;
    }
}

REFERENCE_TIME Demuxer::Duration() const
{
    if (context_->duration == AV_NOPTS_VALUE || context_->duration <= 0) return 0;
    return av_rescale_q(context_->duration, AV_TIME_BASE_Q, kHundredNanoseconds);
}

bool Demuxer::CanSeek() const
{
    // A format's own seek (an index, a time stamp search) still moves its input: on a source
    // that cannot move it loses the packets it means to read next.
    return Duration() > 0 && movableSource_;
}

void Demuxer::SetStreamEnabled(int index, bool enabled)
{
    context_->streams[index]->discard = enabled ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
}

std::optional<DemuxedPacket> Demuxer::Read()
{
    while (!readAhead_.empty()) {
        DemuxedPacket next = std::move(readAhead_.front());
        readAhead_.pop_front();
        if (context_->streams[next.stream]->discard != AVDISCARD_ALL) return next;
    }
    return ReadFromSource();
}

std::optional<DemuxedPacket> Demuxer::ReadFromSource()
{
    PacketPtr packet(av_packet_alloc());
    if (!packet) return std::nullopt;
    for (;;) {
        interrupt_.Arm(kReadTimeout);
        if (av_read_frame(context_, packet.get()) < 0) return std::nullopt;
        // Some demuxers return discarded streams anyway.
        if (packet->stream_index >= streamCount_ || Stream(packet->stream_index).discard == AVDISCARD_ALL) {
            av_packet_unref(packet.get());
            continue;
        }
        const AVStream& stream = Stream(packet->stream_index);
        DemuxedPacket out;
        out.stream = packet->stream_index;
        out.start = ToMediaTime(packet->pts, stream.time_base);
        out.decodeTime = ToMediaTime(packet->dts, stream.time_base);
        if (out.start && packet->duration > 0)
            out.stop = *out.start + av_rescale_q(packet->duration, stream.time_base, kHundredNanoseconds);
        out.keyFrame = packet->flags & AV_PKT_FLAG_KEY;
        out.packet = std::move(packet);
        const AVMediaType type = stream.codecpar->codec_type;
        continuity_.Follow(out, type == AVMEDIA_TYPE_AUDIO || type == AVMEDIA_TYPE_VIDEO);
        if (!movableSource_) Keep(out);
        return out;
    }
}

void Demuxer::Keep(const DemuxedPacket& packet)
{
    std::optional<DemuxedPacket> copy = Clone(packet);
    if (!copy) {
        // A gap would replay as a jump: nothing before this packet can be gone back to.
        kept_.clear();
        keptBytes_ = 0;
        keptFromStart_ = false;
        return;
    }
    keptBytes_ += copy->Size();
    kept_.push_back(std::move(*copy));
    while (keptBytes_ > kReplayBytes) {
        keptBytes_ -= kept_.front().Size();
        kept_.pop_front();
        keptFromStart_ = false;
    }
}

bool Demuxer::Replay(REFERENCE_TIME position, int referenceStream)
{
    if (!kept_.empty() && kept_.back().start && position > *kept_.back().start) return false;
    std::optional<size_t> from;
    for (size_t i = 0; i < kept_.size(); ++i) {
        const DemuxedPacket& kept = kept_[i];
        if (kept.keyFrame && kept.start && *kept.start <= position &&
            (referenceStream < 0 || kept.stream == referenceStream))
            from = i;
    }
    // Before the first key frame kept: from the first packet, when it is the medium's first.
    if (!from && keptFromStart_) from = 0;
    if (!from) return false;
    std::deque<DemuxedPacket> replay;
    for (size_t i = *from; i < kept_.size(); ++i) {
        std::optional<DemuxedPacket> copy = Clone(kept_[i]);
        if (!copy) return false;
        replay.push_back(std::move(*copy));
    }
    readAhead_ = std::move(replay);  // the packets read ahead are among those kept
    return true;
}

bool Demuxer::Seek(REFERENCE_TIME position, int referenceStream)
{
    if (!movableSource_) return Replay(position, referenceStream);
    readAhead_.clear();
    continuity_.Reset();  // the times after a seek are the medium's own
    const REFERENCE_TIME target = position + startTime_;
    const int64_t timestamp = referenceStream >= 0
                                  ? av_rescale_q(target, kHundredNanoseconds, Stream(referenceStream).time_base)
                                  : av_rescale_q(target, kHundredNanoseconds, AV_TIME_BASE_Q);
    interrupt_.Arm(kReadTimeout);
    if (avformat_seek_file(context_, referenceStream, INT64_MIN, timestamp, timestamp, 0) >= 0) return true;
    // Some demuxers only find a key frame after the target.
    interrupt_.Arm(kReadTimeout);
    return avformat_seek_file(context_, referenceStream, INT64_MIN, timestamp, INT64_MAX, 0) >= 0;
}

std::optional<REFERENCE_TIME> Demuxer::PeekStartTime(int stream)
{
    for (const DemuxedPacket& queued : readAhead_)
        if (queued.stream == stream && queued.start) return queued.start;
    for (int i = 0; i < kPeekPacketLimit; ++i) {
        std::optional<DemuxedPacket> next = ReadFromSource();
        if (!next) return std::nullopt;
        const bool found = next->stream == stream && next->start;
        readAhead_.push_back(std::move(*next));
        if (found) return readAhead_.back().start;
    }
    return std::nullopt;
}

void Demuxer::RecoverFromAbort()
{
    interrupt_.ClearAbort();
    if (context_->pb) {
        context_->pb->error = 0;
        context_->pb->eof_reached = 0;
    }
}

std::optional<REFERENCE_TIME> Demuxer::ToMediaTime(int64_t timestamp, AVRational timeBase) const
{
    if (timestamp == AV_NOPTS_VALUE) return std::nullopt;
    return av_rescale_q(timestamp, timeBase, kHundredNanoseconds) - startTime_;
}
