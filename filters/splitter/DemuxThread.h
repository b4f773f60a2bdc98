#pragma once
// The thread that reads the medium and hands each packet to the queue of the pin that carries
// its stream; at the end of the medium (or a read error: a truncated file plays what it has) it
// ends every queue.
#include "filters/splitter/Demuxer.h"
#include "filters/splitter/PacketQueues.h"
#include "platform/dshow/Event.h"

#include <thread>
#include <vector>

class DemuxThread {
public:
    DemuxThread() = default;
    ~DemuxThread() { Join(); }
    DemuxThread(const DemuxThread&) = delete;
    DemuxThread& operator=(const DemuxThread&) = delete;

    // `queueOfStream[i]`: the queue of stream i, -1 to drop its packets.
    void Start(Demuxer& demuxer, PacketQueues& queues, std::vector<int> queueOfStream);
    // True once the thread has left its loop (or was never started), waiting at most `timeout`.
    bool WaitFinished(std::chrono::milliseconds timeout) { return finished_.Wait(timeout); }
    // Returns once the thread has ended; the caller stops the queues (and, for a read that
    // does not return, aborts the demuxer) first.
    void Join();

private:
    static void Run(Demuxer& demuxer, PacketQueues& queues, const std::vector<int>& queueOfStream);

    std::thread thread_;
    WaitableEvent finished_{true};
};
