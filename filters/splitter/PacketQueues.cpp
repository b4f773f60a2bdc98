/*
 * Keeps one packet deque per pin under a single mutex, with two condition variables: Push waits on
 * spaceFreed_ until MustWait lets it through, and Pop waits on packetAdded_. bytes_ is the total
 * size over all queues and is kept in step by Push, Pop and ClearLocked. Each change that can free
 * room or end a wait notifies after the lock is released. Stop and EndAll stay in force until
 * Restart, which also empties every queue and reopens closed ones.
 */
#include "filters/splitter/PacketQueues.h"

#include <algorithm>

namespace {
// The lower bound of the starvation hard cap. With the default 64 MiB limit the cap is 128 MiB;
// with a 4 MiB limit, twice is 8 MiB, so the cap is 32 MiB.
constexpr size_t kMinimumHardCap = 32u << 20;
}

PacketQueues::PacketQueues(std::vector<bool> sparse) : queues_(sparse.size())
{
    for (size_t i = 0; i < sparse.size(); ++i) queues_[i].sparse = sparse[i];
}

void PacketQueues::SetMemoryLimit(size_t bytes)
{
    {
        std::lock_guard lock(mutex_);
        memoryLimit_ = bytes;
    }
    // A raised limit may let a blocked Push through at once.
    spaceFreed_.notify_all();
}

void PacketQueues::SetReadAhead(REFERENCE_TIME span)
{
    {
        std::lock_guard lock(mutex_);
        readAhead_ = span;
    }
    spaceFreed_.notify_all();
}

void PacketQueues::Restart()
{
    std::lock_guard lock(mutex_);
    for (Queue& q : queues_) {
        ClearLocked(q);
        q.closed = false;
    }
    ended_ = false;
    stopped_ = false;
}

void PacketQueues::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    spaceFreed_.notify_all();
    packetAdded_.notify_all();
}

bool PacketQueues::Push(size_t queue, DemuxedPacket packet)
{
    std::unique_lock lock(mutex_);
    spaceFreed_.wait(lock, [&] { return stopped_ || !MustWait(queue); });
    if (stopped_) return false;
    // A closed queue takes the packet without storing it and reports success, so the demux thread
    // goes on feeding the other pins.
    if (queues_[queue].closed) return true;
    bytes_ += packet.Size();
    queues_[queue].packets.push_back(std::move(packet));
    lock.unlock();
    packetAdded_.notify_all();
    return true;
}

void PacketQueues::Close(size_t queue)
{
    {
        std::lock_guard lock(mutex_);
        ClearLocked(queues_[queue]);
        queues_[queue].closed = true;
    }
    spaceFreed_.notify_all();
}

void PacketQueues::ClearLocked(Queue& queue)
{
    for (const DemuxedPacket& packet : queue.packets) bytes_ -= packet.Size();
    queue.packets.clear();
}

void PacketQueues::EndAll()
{
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    packetAdded_.notify_all();
}

PacketQueues::PopResult PacketQueues::Pop(size_t queue, DemuxedPacket* packet)
{
    std::unique_lock lock(mutex_);
    Queue& q = queues_[queue];
    if (q.packets.empty() && !ended_ && !stopped_) {
        // AnotherStarves reads this flag, and it is set only while this queue is empty, so a
        // blocked producer for another pin may be let through.
        q.consumerWaiting = true;
        spaceFreed_.notify_all();  // a starving consumer may release the demuxer
        packetAdded_.wait(lock, [&] { return stopped_ || ended_ || !q.packets.empty(); });
        q.consumerWaiting = false;
    }
    if (stopped_) return PopResult::Stopped;
    // After EndAll a queue first drains what it holds; End comes only once it is empty.
    if (q.packets.empty()) return PopResult::End;
    *packet = std::move(q.packets.front());
    q.packets.pop_front();
    bytes_ -= packet->Size();
    lock.unlock();
    spaceFreed_.notify_all();
    return PopResult::Packet;
}

size_t PacketQueues::QueuedBytes() const
{
    std::lock_guard lock(mutex_);
    return bytes_;
}

size_t PacketQueues::QueuedPackets(size_t queue) const
{
    std::lock_guard lock(mutex_);
    return queues_[queue].packets.size();
}

bool PacketQueues::MustWait(size_t queue) const
{
    const Queue& q = queues_[queue];
    if (q.packets.empty()) return false;
    // Any one limit makes the queue full. An empty queue returned false above, so a single packet
    // larger than the whole limit is still taken.
    const bool full = bytes_ >= memoryLimit_ || q.packets.size() >= kMaxPacketsPerQueue || SpansReadAhead(q);
    if (!full) return false;
    const size_t hardCap = std::max(2 * memoryLimit_, kMinimumHardCap);
    // A full queue still takes packets while another dense queue's consumer waits on an empty
    // queue and the total stays under the hard cap. With a 64 MiB limit, 100 MiB queued and audio
    // starving, video pushes go on until 128 MiB.
    return !(AnotherStarves(queue) && bytes_ < hardCap);
}

bool PacketQueues::SpansReadAhead(const Queue& queue) const
{
    // Subtitle lines may lie minutes apart and weigh nothing.
    if (queue.sparse) return false;
    const auto time = [](const DemuxedPacket& packet) { return packet.decodeTime ? packet.decodeTime : packet.start; };
    const auto first = time(queue.packets.front()), last = time(queue.packets.back());
    // A packet with neither decode time nor start time turns the time test off. With a read-ahead
    // of 2 s (20,000,000 units), packets at 1 s and 3.5 s span 2.5 s, so the queue is full.
    return first && last && *last - *first >= readAhead_;
}

bool PacketQueues::AnotherStarves(size_t queue) const
{
    for (size_t i = 0; i < queues_.size(); ++i)
        if (i != queue && !queues_[i].sparse && queues_[i].consumerWaiting && queues_[i].packets.empty()) return true;
    return false;
}
