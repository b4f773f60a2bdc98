#pragma once
// The thread that reads the medium and hands each packet to the queue of the pin that carries
// its stream; at the end of the medium (or a read error: a truncated file plays what it has) it
// ends every queue. A run that starts elsewhere than where the demuxer is seeks here first, so
// that a source stuck in a read holds this thread only, never the one that started the run.
#include "filters/splitter/Demuxer.h"
#include "filters/splitter/PacketQueues.h"
#include "filters/splitter/StreamSegment.h"
#include "platform/dshow/Event.h"

#include <optional>
#include <thread>
#include <vector>

class DemuxThread {
public:
    // Where the run starts: the demuxer goes to the key frame at or before the resume point of
    // `referenceStream` (-1: any). With `landOnKeyFrame`, or where it could not go there, the
    // segment moves to the first packet of that stream.
    struct StartSeek {
        REFERENCE_TIME position = 0;
        int referenceStream = -1;
        bool landOnKeyFrame = false;
    };

    DemuxThread() = default;
    ~DemuxThread() { Join(); }
    DemuxThread(const DemuxThread&) = delete;
    DemuxThread& operator=(const DemuxThread&) = delete;

    // `queueOfStream[i]`: the queue of stream i, -1 to drop its packets.
    void Start(Demuxer& demuxer, PacketQueues& queues, std::vector<int> queueOfStream, std::optional<StartSeek> seek,
               StreamSegment& segment);
    // Returns once the start seek is done and the segment moved where it landed (or the thread
    // has left).
    void WaitSeekDone() { seekDone_.Wait(); }
    // True once the thread has left its loop (or was never started), waiting at most `timeout`.
    bool WaitFinished(std::chrono::milliseconds timeout) { return finished_.Wait(timeout); }
    // Returns once the thread has ended; the caller stops the queues (and, for a read that
    // does not return, aborts the demuxer) first.
    void Join();

private:
    static void SeekTo(Demuxer& demuxer, const StartSeek& seek, StreamSegment& segment);
    static void Run(Demuxer& demuxer, PacketQueues& queues, const std::vector<int>& queueOfStream);

    std::thread thread_;
    WaitableEvent seekDone_{true};
    WaitableEvent finished_{true};
};
