/*
 * Drives one PulseAudio playback stream through libpulse's threaded main loop. Public calls take
 * the loop lock through LoopLock and block in pa_threaded_mainloop_wait; callbacks from the
 * context, stream, operations and timers wake them with Signal. Each wait rechecks cancelled_ and
 * generation_, so CancelWaits or replacing the stream ends it. After the first successful connect,
 * a failed or terminated context arms a timer that builds a fresh context, and Rejoin then
 * recreates the lost stream. writtenBytes_ and the extrapolated played_ position back WrittenTime
 * and PlayedTime, and DestroyStream resets both.
 */
#include "platform/dshow/audio/PulseOutput.h"

#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/subscribe.h>
#include <pulse/timeval.h>
#include <pulse/volume.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using namespace std::chrono_literals;

// The server's buffer: long enough to ride out scheduling hiccups, short enough that volume
// changes and pauses are heard promptly.
constexpr std::chrono::microseconds kTargetLatency = 200ms;
// Playback starts (and restarts after running dry) once this much is queued.
constexpr std::chrono::microseconds kStartThreshold = 20ms;
// Bounds how long CreateStream waits for the server to leave PA_STREAM_CREATING.
constexpr std::chrono::microseconds kServerReplyTimeout = 5s;
// A bound on the sink latency Drain waits out, against a server reporting nonsense.
constexpr std::chrono::microseconds kMaxSinkLatency = 2s;
// The automatic reports come every 100 ms; between them we extrapolate, but asking more often
// keeps the position close to the server's.
constexpr std::chrono::microseconds kTimingRefresh = 20ms;
// How often a server that went away is tried again.
constexpr std::chrono::microseconds kRejoinInterval = 250ms;

// Only channels listed here or in IsRight get the side gains in VolumeFor. Centre, LFE and the
// other positions get just `all`.
bool IsLeft(pa_channel_position_t position)
{
    switch (position) {
    case PA_CHANNEL_POSITION_FRONT_LEFT:
    case PA_CHANNEL_POSITION_REAR_LEFT:
    case PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_LEFT:
    case PA_CHANNEL_POSITION_TOP_FRONT_LEFT:
    case PA_CHANNEL_POSITION_TOP_REAR_LEFT: return true;
    default: return false;
    }
}

bool IsRight(pa_channel_position_t position)
{
    switch (position) {
    case PA_CHANNEL_POSITION_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_REAR_RIGHT:
    case PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_RIGHT:
    case PA_CHANNEL_POSITION_TOP_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_TOP_REAR_RIGHT: return true;
    default: return false;
    }
}

// Lives on the waiting thread's stack. OnTimer sets expired from the loop thread, which holds the
// lock, and the waiter reads it only while it holds the lock.
struct Timer {
    pa_threaded_mainloop* loop;
    bool expired = false;
};

void OnTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata)
{
    auto* timer = static_cast<Timer*>(userdata);
    timer->expired = true;
    // Wakes the waiter so it sees the expiry and stops waiting.
    pa_threaded_mainloop_signal(timer->loop, 0);
}

}  // namespace

class PulseOutput::LoopLock {
public:
    // Callbacks already run with the loop's lock held, so the private helpers they reach take no
    // LoopLock themselves.
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

// pa_threaded_mainloop_new may return null. Connect checks loop_, and the destructor skips all
// cleanup when it is null.
PulseOutput::PulseOutput(const std::string& clientName, const char* server)
    : clientName_(clientName), server_(server ? server : ""), loop_(pa_threaded_mainloop_new())
{
}

std::unique_ptr<PulseOutput> PulseOutput::Connect(const std::string& clientName, std::chrono::milliseconds timeout,
                                                  const char* server)
{
    std::unique_ptr<PulseOutput> output(new PulseOutput(clientName, server));
    // On failure the returned unique_ptr is dropped and the destructor tears down whatever was
    // made.
    if (!output->loop_ || !output->ConnectContext(timeout)) return nullptr;
    return output;
}

bool PulseOutput::NewContext()
{
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, clientName_.c_str());
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "video");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), clientName_.c_str(), properties);
    pa_proplist_free(properties);
    if (!context_) return false;
    // The state callback both wakes connect waits and drives subscription and rejoining.
    pa_context_set_state_callback(context_, OnContextState, this);
    // Only server events are subscribed to: the default sink may have changed.
    pa_context_set_subscribe_callback(
        context_,
        [](pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
            // Any server event asks for the server info again; FollowDefaultSink ignores answers
            // whose default sink name has not changed.
            static_cast<PulseOutput*>(self)->AskDefaultSink();
        },
        this);
    // No autospawn: a player must not start a sound server behind the user's back.
    return pa_context_connect(context_, server_.empty() ? nullptr : server_.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) >=
           0;
}

bool PulseOutput::ConnectContext(std::chrono::milliseconds timeout)
{
    // The context exists before the loop thread starts, so no callback can see a null context_.
    if (!NewContext()) return false;
    if (pa_threaded_mainloop_start(loop_) < 0) return false;
    LoopLock lock(loop_);
    // Ends on READY or on any failed or terminated state, or at the timeout. joined_ is set only
    // on READY, so a first connect that never succeeded is not retried by OnContextState.
    WaitUntilOrTimeout(
        [&] {
            return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) ||
                   pa_context_get_state(context_) == PA_CONTEXT_READY;
        },
        timeout);
    joined_ = pa_context_get_state(context_) == PA_CONTEXT_READY;
    return joined_;
}

void PulseOutput::DropContext()
{
    if (!context_) return;
    // The callbacks are cleared before disconnecting, so the disconnect's own state change neither
    // wakes anyone nor schedules another rejoin.
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

void PulseOutput::OnContextState(pa_context* context, void* userdata)
{
    auto* self = static_cast<PulseOutput*>(userdata);
    // The signal comes first, so any wait on this context rechecks its state whatever that state
    // is.
    Signal(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        if (pa_operation* operation = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr))
            pa_operation_unref(operation);
        self->AskDefaultSink();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        if (self->joined_) self->ScheduleRejoin();
        break;
    default: break;
    }
}

void PulseOutput::ScheduleRejoin()
{
    if (stream_) {
        // streamLost_ is set before DestroyStream, so Interrupted reports waits ended here as
        // Failed rather than Cancelled.
        streamLost_ = true;
        DestroyStream();  // ends the waits on it
    }
    // At most one rejoin timer is pending at a time.
    if (rejoin_) return;
    rejoin_ = NewTimer(kRejoinInterval, OnRejoinTime, this);
}

void PulseOutput::OnRejoinTime(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* userdata)
{
    auto* self = static_cast<PulseOutput*>(userdata);
    // The timer fires once; freeing it and clearing rejoin_ lets ScheduleRejoin arm the next one.
    api->time_free(event);
    self->rejoin_ = nullptr;
    // Called back with the loop's lock held: a fresh context, whose state callback tries again later
    // if the server is still away.
    self->DropContext();
    // A context that fails to start gets no state callback, so a retry is armed here. The rejoin_
    // check avoids a second timer if a callback run during the connect already armed one.
    if (!self->NewContext() && !self->rejoin_) self->ScheduleRejoin();
}

PulseOutput::~PulseOutput()
{
    if (!loop_) return;
    {
        LoopLock lock(loop_);
        // The stream and the timer are freed before the context, all under the lock. Stopping the
        // loop joins its thread, so that happens after the lock is released.
        DestroyStream();
        if (rejoin_) pa_threaded_mainloop_get_api(loop_)->time_free(rejoin_);
        DropContext();
    }
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

void PulseOutput::AskDefaultSink()
{
    const auto answer = [](pa_context*, const pa_server_info* info, void* self) {
        // info is null when the query fails; the last known default is then kept.
        if (info) static_cast<PulseOutput*>(self)->FollowDefaultSink(info->default_sink_name);
    };
    if (pa_operation* operation = pa_context_get_server_info(context_, answer, this)) pa_operation_unref(operation);
}

void PulseOutput::FollowDefaultSink(const char* defaultSink)
{
    // Every answer is recorded even when nothing moves, so `previous` is always the default seen
    // last time.
    const std::string previous = std::exchange(defaultSink_, defaultSink ? defaultSink : "");
    if (previous == defaultSink_ || defaultSink_.empty() || !StreamUsable()) return;
    // A stream the user moved elsewhere stays where they put it.
    const char* device = pa_stream_get_device_name(stream_);
    // The stream moves only if it sits on the previous default. A change from sink A to B moves a
    // stream on A; a stream on C stays.
    if (!device || previous != device) return;
    if (pa_operation* operation = pa_context_move_sink_input_by_name(context_, pa_stream_get_index(stream_),
                                                                     defaultSink_.c_str(), nullptr, nullptr))
        pa_operation_unref(operation);
}

void PulseOutput::Signal(void* self) { pa_threaded_mainloop_signal(static_cast<PulseOutput*>(self)->loop_, 0); }

// Must be called with the lock held. The stack Timer's event is freed before return, so OnTimer
// never touches a dead Timer. If NewTimer fails, the wait has no timeout. done() is tested once
// more after the wait, so a condition met just as the timer fires still counts.
bool PulseOutput::WaitUntilOrTimeout(const auto& done, std::chrono::microseconds timeout)
{
    Timer timer{loop_};
    pa_time_event* event = NewTimer(timeout, OnTimer, &timer);
    while (!done() && !timer.expired) pa_threaded_mainloop_wait(loop_);
    if (event) pa_threaded_mainloop_get_api(loop_)->time_free(event);
    return done();
}

// Has no timeout: it ends only when a callback, CancelWaits or DestroyStream signals and done()
// holds.
void PulseOutput::WaitUntil(const auto& done)
{
    while (!done()) pa_threaded_mainloop_wait(loop_);
}

pa_time_event* PulseOutput::NewTimer(std::chrono::microseconds after, pa_time_event_cb_t callback, void* userdata)
{
    timeval when;
    // The deadline is absolute wall-clock time, which is what the main loop API's time events
    // take.
    pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(after.count()));
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    return api->time_new(api, &when, callback, userdata);
}

bool PulseOutput::ContextReady() const { return context_ && pa_context_get_state(context_) == PA_CONTEXT_READY; }

bool PulseOutput::StreamUsable() const
{
    return stream_ && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) &&
           pa_stream_get_state(stream_) == PA_STREAM_READY;
}

bool PulseOutput::Open(const PulseFormat& format)
{
    LoopLock lock(loop_);
    // The format and the corked state are kept so Rejoin and Flush can rebuild the same stream.
    format_ = format;
    corked_ = true;
    streamLost_ = false;
    return CreateStream();
}

bool PulseOutput::Rejoin()
{
    LoopLock lock(loop_);
    if (!streamLost_ || !ContextReady()) return false;
    // On failure streamLost_ stays true, so a later Rejoin tries again.
    streamLost_ = !CreateStream();
    return !streamLost_;
}

void PulseOutput::Close()
{
    LoopLock lock(loop_);
    // Clearing streamLost_ first makes waits ended by this close read as Cancelled and turns a
    // later Rejoin into a no-op.
    streamLost_ = false;
    DestroyStream();
}

bool PulseOutput::IsOpen() const
{
    LoopLock lock(loop_);
    return StreamUsable();
}

bool PulseOutput::CreateStream()
{
    // The old stream goes first, bumping generation_ and resetting the positions even when no new
    // stream can be made.
    DestroyStream();
    if (!ContextReady()) return false;
    stream_ = pa_stream_new(context_, "Playback", &format_.sampleSpec, &format_.map);
    if (!stream_) return false;
    pa_stream_set_state_callback(
        stream_, [](pa_stream*, void* self) { Signal(self); }, this);
    pa_stream_set_write_callback(
        stream_, [](pa_stream*, size_t, void* self) { Signal(self); }, this);
    pa_stream_set_latency_update_callback(
        stream_,
        [](pa_stream*, void* userdata) {
            auto* self = static_cast<PulseOutput*>(userdata);
            // Stamps each report's arrival on the monotonic rtclock, which HeardTimeLocked
            // extrapolates from. Clearing timingRequested_ permits the next request.
            self->timingReceivedAt_ = pa_rtclock_now();
            self->timingRequested_ = false;
            Signal(self);
        },
        this);

    pa_buffer_attr buffer;
    // A value of -1 leaves maxlength, minreq and fragsize to the server.
    buffer.maxlength = uint32_t(-1);
    // The targets are sized in bytes of this format. At 48 kHz stereo S16, which is 192000 bytes a
    // second, 200 ms is 38400 bytes and 20 ms is 3840.
    buffer.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(kTargetLatency.count()), &format_.sampleSpec));
    buffer.prebuf = uint32_t(pa_usec_to_bytes(pa_usec_t(kStartThreshold.count()), &format_.sampleSpec));
    buffer.minreq = uint32_t(-1);
    buffer.fragsize = uint32_t(-1);
    // libpulse's own interpolation runs on while a stream starts corked, so we extrapolate the
    // server's timing reports ourselves (see HeardTimeLocked).
    const auto flags = pa_stream_flags_t(PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY |
                                         (corked_ ? PA_STREAM_START_CORKED : 0));
    // The current gains go into the connect, so streams made by Rejoin or Flush start at the right
    // volume.
    const pa_cvolume volume = VolumeFor(format_.map);
    if (pa_stream_connect_playback(stream_, nullptr, &buffer, flags, &volume, nullptr) < 0) {
        DestroyStream();
        return false;
    }
    const bool settled =
        WaitUntilOrTimeout([&] { return pa_stream_get_state(stream_) != PA_STREAM_CREATING; }, kServerReplyTimeout);
    if (!settled || !StreamUsable()) {
        DestroyStream();
        return false;
    }
    return true;
}

void PulseOutput::DestroyStream()
{
    // Bumping generation_ and signalling ends every wait on the old stream, including waits by
    // other threads.
    ++generation_;
    writtenBytes_ = 0;
    played_ = {};
    timingReceivedAt_ = 0;
    timingRequested_ = false;
    pa_threaded_mainloop_signal(loop_, 0);
    if (!stream_) return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_latency_update_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

PulseOutput::WaitResult PulseOutput::WriteChunks(uint64_t bytes, const auto& writeChunk)
{
    LoopLock lock(loop_);
    // This generation is captured under the lock and compared after every wake-up.
    const uint64_t generation = generation_;
    const size_t frame = format_.FrameBytes();
    uint64_t done = 0;
    while (done < bytes) {
        size_t room = 0;
        WaitUntil([&] {
            if (cancelled_ || generation != generation_ || !StreamUsable()) return true;
            room = pa_stream_writable_size(stream_);
            // A size of -1 is an error. Waiting for at least one whole frame means rounding never
            // leaves a zero chunk while a full frame remains.
            return room != size_t(-1) && room >= frame;
        });
        if (cancelled_ || generation != generation_) return Interrupted(generation);
        if (!StreamUsable() || room == size_t(-1)) return WaitResult::Failed;
        size_t chunk = size_t(std::min<uint64_t>(room, bytes - done));
        // Example: 4-byte frames, room 4098 and 10000 bytes left give a chunk of 4098, trimmed to
        // 4096.
        chunk -= chunk % frame;
        if (chunk == 0) break;  // a partial frame at the end is dropped
        if (!writeChunk(done, chunk)) return WaitResult::Failed;
        done += chunk;
        // Only bytes the stream accepted are counted, so WrittenTime stays exact even when a write
        // fails partway.
        writtenBytes_ += chunk;
    }
    return WaitResult::Done;
}

PulseOutput::WaitResult PulseOutput::Interrupted(uint64_t generation) const
{
    // Cancellation wins. A replaced stream reads as Failed only when the server went away; Close,
    // Open or Flush read as Cancelled.
    if (cancelled_) return WaitResult::Cancelled;
    if (generation == generation_) return WaitResult::Done;
    return streamLost_ ? WaitResult::Failed : WaitResult::Cancelled;
}

PulseOutput::WaitResult PulseOutput::Write(std::span<const uint8_t> data)
{
    return WriteChunks(data.size(), [&](uint64_t offset, size_t chunk) {
        return pa_stream_write(stream_, data.data() + offset, chunk, nullptr, 0, PA_SEEK_RELATIVE) == 0;
    });
}

PulseOutput::WaitResult PulseOutput::WriteSilence(uint64_t bytes)
{
    return WriteChunks(bytes, [&](uint64_t, size_t chunk) {
        void* buffer = nullptr;
        size_t size = chunk;
        // begin_write may offer a smaller buffer than asked for; a short one is given back and the
        // chunk fails.
        if (pa_stream_begin_write(stream_, &buffer, &size) < 0 || !buffer) return false;
        size = std::min(size, chunk);
        std::memset(buffer, 0, size);  // zero is silence in every signed and float format we open
        if (size < chunk) {
            pa_stream_cancel_write(stream_);
            return false;
        }
        return pa_stream_write(stream_, buffer, size, nullptr, 0, PA_SEEK_RELATIVE) == 0;
    });
}

void PulseOutput::CancelWaits()
{
    LoopLock lock(loop_);
    // The flag stays set until AllowWaits, so every later Write or Drain returns at once.
    cancelled_ = true;
    pa_threaded_mainloop_signal(loop_, 0);
}

void PulseOutput::AllowWaits()
{
    LoopLock lock(loop_);
    cancelled_ = false;
}

void PulseOutput::SetCorked(bool corked)
{
    LoopLock lock(loop_);
    corked_ = corked;
    if (!StreamUsable()) return;
    // The cork is not waited for; RequestTiming soon refreshes the playing flag and position.
    if (pa_operation* operation = pa_stream_cork(stream_, corked, nullptr, nullptr)) pa_operation_unref(operation);
    RequestTiming();
}

bool PulseOutput::IsCorked() const
{
    LoopLock lock(loop_);
    return corked_;
}

bool PulseOutput::Flush()
{
    // A fresh stream drops the sound already handed to the sink too, and restarts the clock at zero.
    LoopLock lock(loop_);
    if (!stream_) return false;
    // With no stream, whether closed or lost, nothing is recreated.
    return CreateStream();
}

bool PulseOutput::WaitForOperation(pa_operation* operation, uint64_t generation)
{
    if (!operation) return false;
    pa_operation_set_state_callback(
        operation, [](pa_operation*, void* self) { Signal(self); }, this);
    WaitUntil([&] {
        return pa_operation_get_state(operation) != PA_OPERATION_RUNNING || cancelled_ || generation != generation_ ||
               !StreamUsable();
    });
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    // An operation abandoned through cancellation, stream replacement or loss is cancelled so its
    // reply is discarded.
    if (!done) pa_operation_cancel(operation);
    pa_operation_set_state_callback(operation, nullptr, nullptr);
    pa_operation_unref(operation);
    return done;
}

PulseOutput::WaitResult PulseOutput::Drain()
{
    LoopLock lock(loop_);
    const uint64_t generation = generation_;
    const auto interrupted = [&] { return cancelled_ || generation != generation_; };
    // A stream already gone because of a cancel or a replacement reports that cause; otherwise it
    // is Failed.
    if (!StreamUsable()) return interrupted() ? Interrupted(generation) : WaitResult::Failed;
    if (writtenBytes_ == 0) return WaitResult::Done;

    if (!WaitForOperation(pa_stream_drain(stream_, nullptr, nullptr), generation)) {
        if (interrupted()) return Interrupted(generation);
        return WaitResult::Failed;
    }
    // The server reports the drain when the last byte has left the stream's buffer; the sink's own
    // latency is still to be heard.
    std::chrono::microseconds sinkLatency{};
    if (WaitForOperation(pa_stream_update_timing_info(stream_, nullptr, nullptr), generation)) {
        if (const pa_timing_info* timing = pa_stream_get_timing_info(stream_))
            sinkLatency = std::chrono::microseconds(timing->sink_usec + timing->transport_usec);
    }
    // CancelWaits or a stream replacement can cut this wait short, and it lasts at most 2 s.
    WaitUntilOrTimeout(interrupted, std::min(sinkLatency, kMaxSinkLatency));
    if (interrupted()) return Interrupted(generation);
    const auto written = WrittenTimeLocked();
    // Once drained, the position jumps to the end of what was written, so PlayedTime equals
    // WrittenTime.
    played_ = std::max(played_, written);
    return WaitResult::Done;
}

std::chrono::microseconds PulseOutput::HeardTimeLocked()
{
    if (!StreamUsable()) return played_;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    // Before the first report, or with a corrupt index, the last position is returned unchanged.
    if (!timing || timing->read_index_corrupt || timingReceivedAt_ == 0) return played_;
    int64_t heard = int64_t(pa_bytes_to_usec(uint64_t(std::max<int64_t>(timing->read_index, 0)), &format_.sampleSpec));
    const pa_usec_t now = pa_rtclock_now();
    // The position is extrapolated only while the server reports playing and the stream is
    // uncorked; otherwise it is held at the report's read index.
    if (timing->playing && !corked_) heard += int64_t(now - timingReceivedAt_ + timing->transport_usec);
    // A report older than 20 ms triggers a refresh; RequestTiming keeps at most one in flight.
    if (now - timingReceivedAt_ > pa_usec_t(kTimingRefresh.count())) RequestTiming();
    heard -= int64_t(timing->sink_usec);
    // Example: played_ 1.00 s and written 1.50 s turn a heard value of 0.98 s into 1.00 s and one
    // of 1.70 s into 1.50 s.
    played_ = std::clamp(std::chrono::microseconds(heard), played_, std::max(played_, WrittenTimeLocked()));
    return played_;
}

void PulseOutput::RequestTiming()
{
    if (timingRequested_ || !StreamUsable()) return;
    if (pa_operation* operation = pa_stream_update_timing_info(stream_, nullptr, nullptr)) {
        timingRequested_ = true;
        pa_operation_unref(operation);
    }
}

bool PulseOutput::IsPlaying() const
{
    LoopLock lock(loop_);
    if (!StreamUsable() || corked_) return false;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    // The playing flag is as of the last timing report, not this instant.
    return timing && timing->playing;
}

std::chrono::microseconds PulseOutput::PlayedTime()
{
    LoopLock lock(loop_);
    return HeardTimeLocked();
}

std::chrono::microseconds PulseOutput::WrittenTimeLocked() const
{
    // format_ holds no valid spec before the first Open, so zero is returned instead of converting
    // at a zero rate.
    if (!pa_sample_spec_valid(&format_.sampleSpec)) return {};
    // Example: 192000 bytes at 48 kHz stereo S16 is 1 s.
    return std::chrono::microseconds(pa_bytes_to_usec(writtenBytes_, &format_.sampleSpec));
}

std::chrono::microseconds PulseOutput::WrittenTime() const
{
    LoopLock lock(loop_);
    return WrittenTimeLocked();
}

uint64_t PulseOutput::WrittenBytes() const
{
    LoopLock lock(loop_);
    return writtenBytes_;
}

pa_cvolume PulseOutput::VolumeFor(const pa_channel_map& map) const
{
    pa_cvolume volume;
    pa_cvolume_init(&volume);
    volume.channels = map.channels;
    for (unsigned channel = 0; channel < map.channels; ++channel) {
        // Example: all 0.8 and left 0.5 give front-left 0.4 and front-centre 0.8. Each value is
        // clamped to 0..1 before becoming a software volume.
        double gain = gains_.all;
        if (IsLeft(map.map[channel])) gain *= gains_.left;
        if (IsRight(map.map[channel])) gain *= gains_.right;
        volume.values[channel] = pa_sw_volume_from_linear(std::clamp(gain, 0.0, 1.0));
    }
    return volume;
}

void PulseOutput::SetGains(const PulseGains& gains)
{
    LoopLock lock(loop_);
    gains_ = gains;
    // The gains are stored even with no usable stream; CreateStream applies them through
    // VolumeFor.
    if (!StreamUsable()) return;
    const pa_cvolume volume = VolumeFor(format_.map);
    if (pa_operation* operation =
            pa_context_set_sink_input_volume(context_, pa_stream_get_index(stream_), &volume, nullptr, nullptr))
        pa_operation_unref(operation);
}
