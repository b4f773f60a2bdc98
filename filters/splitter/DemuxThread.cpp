#include "filters/splitter/DemuxThread.h"

void DemuxThread::Start(Demuxer& demuxer, PacketQueues& queues, std::vector<int> queueOfStream,
                        std::optional<StartSeek> seek, StreamSegment& segment)
{
    Join();
    seekDone_.Reset();
    finished_.Reset();
    thread_ = std::thread([this, &demuxer, &queues, route = std::move(queueOfStream), seek, &segment] {
        if (seek) SeekTo(demuxer, *seek, segment);
        seekDone_.Set();
        Run(demuxer, queues, route);
        finished_.Set();
    });
}

void DemuxThread::Join()
{
    if (thread_.joinable()) thread_.join();
}

void DemuxThread::SeekTo(Demuxer& demuxer, const StartSeek& seek, StreamSegment& segment)
{
    const bool moved = demuxer.Seek(seek.position, seek.referenceStream);
    // Where the seek could not go (a source that cannot move, past what it kept), playing goes on
    // from where the demuxer is. A seek cut short by a stop lands nowhere: the next run seeks again.
    if ((seek.landOnKeyFrame || !moved) && seek.referenceStream >= 0) {
        const std::optional<REFERENCE_TIME> landed = demuxer.PeekStartTime(seek.referenceStream);
        if (landed && !demuxer.Interrupt().Aborted()) segment.Land(*landed);
    }
}

void DemuxThread::Run(Demuxer& demuxer, PacketQueues& queues, const std::vector<int>& queueOfStream)
{
    for (;;) {
        std::optional<DemuxedPacket> packet = demuxer.Read();
        if (!packet) {
            queues.EndAll();
            return;
        }
        const int queue = queueOfStream[packet->stream];
        if (queue >= 0 && !queues.Push(size_t(queue), std::move(*packet))) return;
    }
}
