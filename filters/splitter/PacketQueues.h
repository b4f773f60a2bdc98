#pragma once
// The packets read ahead for each output pin, bounded by memory and by the time a queue spans
// (playback needs a little ahead, not the whole file in memory). The demux thread pushes, one
// delivery thread per pin pops. A full queue makes the demuxer wait, except that a queue whose
// consumer starves (waits on an empty, dense queue) lets packets through up to a hard cap, and an
// empty queue always takes a packet: one large key frame or a badly interleaved file never
// deadlocks the pins.
#include "filters/splitter/DemuxedPacket.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

class PacketQueues {
public:
    enum class PopResult { Packet, End, Stopped };
    static constexpr size_t kMaxPacketsPerQueue = 4096;

    // Sparse queues (subtitles) may stay empty for long and never count as starving.
    explicit PacketQueues(std::vector<bool> sparse);

    void SetMemoryLimit(size_t bytes);
    // A dense queue whose packets span this much media time counts as full.
    void SetReadAhead(REFERENCE_TIME span);

    // Empties every queue and lets pushes and pops run again.
    void Restart();
    // Wakes every waiting thread: pushes and pops fail until Restart.
    void Stop();

    // Blocks while the queue is full; false once stopped.
    bool Push(size_t queue, DemuxedPacket packet);
    // The consumer has gone (its downstream failed): drop what it holds and every later push.
    void Close(size_t queue);
    // No more packets: each queue reports End once it has drained.
    void EndAll();
    // Blocks until a packet, the end or a stop.
    PopResult Pop(size_t queue, DemuxedPacket* packet);

    size_t QueuedBytes() const;
    size_t QueuedPackets(size_t queue) const;

private:
    struct Queue {
        std::deque<DemuxedPacket> packets;
        bool sparse = false;
        bool consumerWaiting = false;
        bool closed = false;
    };

    void ClearLocked(Queue& queue);

    bool MustWait(size_t queue) const;
    bool SpansReadAhead(const Queue& queue) const;
    bool AnotherStarves(size_t queue) const;

    mutable std::mutex mutex_;
    std::condition_variable spaceFreed_;
    std::condition_variable packetAdded_;
    std::vector<Queue> queues_;
    size_t bytes_ = 0;
    size_t memoryLimit_ = 64u << 20;
    REFERENCE_TIME readAhead_ = INT64_MAX;
    bool ended_ = false;
    bool stopped_ = false;
};
