#include "filters/splitter/DemuxThread.h"

void DemuxThread::Start(Demuxer& demuxer, PacketQueues& queues, std::vector<int> queueOfStream)
{
    Join();
    finished_.Reset();
    thread_ = std::thread([this, &demuxer, &queues, route = std::move(queueOfStream)] {
        Run(demuxer, queues, route);
        finished_.Set();
    });
}

void DemuxThread::Join()
{
    if (thread_.joinable()) thread_.join();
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
