// A medium read from memory through a custom AVIOContext: the splitter's demuxer opens it and
// reads every packet, the video decoder turns them into pictures written in one of the output
// layouts of the declared size, the audio decoder into PCM of the stream's own format.
#include "filters/splitter/Demuxer.h"
#include "tests/fuzz/MediumDecoders.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Far more than the seeds hold: an input that keeps the demuxer busy longer says nothing new.
constexpr int kMaxPackets = 2000;

struct Memory {
    const uint8_t* data;
    int64_t size;
    int64_t at = 0;
};

int ReadMemory(void* opaque, uint8_t* buffer, int size)
{
    auto& memory = *static_cast<Memory*>(opaque);
    const int64_t count = std::min<int64_t>(size, memory.size - memory.at);
    if (count <= 0) return AVERROR_EOF;
    std::memcpy(buffer, memory.data + memory.at, size_t(count));
    memory.at += count;
    return int(count);
}

int64_t SeekMemory(void* opaque, int64_t offset, int whence)
{
    auto& memory = *static_cast<Memory*>(opaque);
    if (whence & AVSEEK_SIZE) return memory.size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = memory.at; break;
    case SEEK_END: base = memory.size; break;
    default: return AVERROR(EINVAL);
    }
    if (offset > memory.size - base || offset < -base) return AVERROR(EINVAL);
    memory.at = base + offset;
    return memory.at;
}

struct IoDeleter {
    void operator()(AVIOContext* io) const
    {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    av_log_set_level(AV_LOG_QUIET);
    Memory memory{data, int64_t(size)};
    constexpr int kBufferSize = 4096;
    auto* ioBuffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
    std::unique_ptr<AVIOContext, IoDeleter> io(
        avio_alloc_context(ioBuffer, kBufferSize, 0, &memory, ReadMemory, nullptr, SeekMemory));
    if (!io) return 0;
    Demuxer demuxer;
    if (demuxer.Open("memory", io.get()) != S_OK) return 0;

    MediumDecoders decoders;
    for (int i = 0; i < demuxer.StreamCount(); ++i) {
        if (!demuxer.IsPlayable(i)) continue;
        decoders.AddStream(i, *demuxer.Stream(i).codecpar);
        demuxer.SetStreamEnabled(i, true);
    }
    demuxer.PeekStartTime(0);
    for (int count = 0; count < kMaxPackets; ++count) {
        const auto packet = demuxer.Read();
        if (!packet) break;
        decoders.Decode(packet->stream, packet->packet->data, packet->Size(), packet->start.value_or(AV_NOPTS_VALUE),
                        packet->decodeTime.value_or(AV_NOPTS_VALUE), packet->keyFrame);
    }
    decoders.Drain();
    demuxer.Seek(0, -1);
    return 0;
}
