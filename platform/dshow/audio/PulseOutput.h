#pragma once
// One playback stream on a PulseAudio server, usable from any thread. libpulse's threaded main loop
// runs the protocol; every call here takes its lock, and the blocking calls wait on it in a way
// that CancelWaits() interrupts, so that stopping or flushing never hangs on the server.
//
// A server that goes away (a crash, an update) is rejoined from the main loop every 250 ms until it
// answers again; the stream lost with it is recreated by Rejoin(). A stream on the default sink
// follows the default when it changes (headphones plugged in).
#include "platform/dshow/audio/PulseFormat.h"

#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// Amplitude factors: `all` applies to every channel, `left`/`right` on top to the channels of
// that side.
struct PulseGains {
    double all = 1.0;
    double left = 1.0;
    double right = 1.0;
};

class PulseOutput {
public:
    enum class WaitResult { Done, Cancelled, Failed };

    // Connects to the server named by `server` (null: the default, PULSE_SERVER included); null when
    // none answers within `timeout`.
    static std::unique_ptr<PulseOutput> Connect(const std::string& clientName, std::chrono::milliseconds timeout,
                                                const char* server = nullptr);
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Creates the playback stream, corked, in place of an earlier one; false when the server
    // refuses the format or has gone.
    bool Open(const PulseFormat& format);
    // When the stream was lost with its server and the server answers again: recreates it with the
    // same format, corking and gains, and returns true (its positions start again at zero).
    bool Rejoin();
    void Close();
    bool IsOpen() const;

    // Queues all of `data` (whole frames), waiting for room in the server's buffer. A wait ended by
    // the server going away is Failed.
    WaitResult Write(std::span<const uint8_t> data);
    WaitResult WriteSilence(uint64_t bytes);

    // Write and Drain return Cancelled from now on until AllowWaits().
    void CancelWaits();
    void AllowWaits();

    // A corked stream keeps what it holds and plays nothing.
    void SetCorked(bool corked);
    bool IsCorked() const;

    // Drops everything queued or playing; the played and written positions start again at zero.
    bool Flush();

    // Waits until everything written has been heard (only an uncorked stream plays).
    WaitResult Drain();

    // The position of the sound heard now, counted from the first byte written after Open or Flush;
    // never decreases between those two calls.
    std::chrono::microseconds PlayedTime();
    std::chrono::microseconds WrittenTime() const;
    // Uncorked and sounding, as of the server's last report: not starting, not run dry.
    bool IsPlaying() const;
    uint64_t WrittenBytes() const;

    // Applied at once to the stream and kept for later streams.
    void SetGains(const PulseGains& gains);

private:
    class LoopLock;

    explicit PulseOutput(const std::string& clientName, const char* server);
    bool NewContext();
    bool ConnectContext(std::chrono::milliseconds timeout);
    void DropContext();
    void ScheduleRejoin();
    void AskDefaultSink();
    void FollowDefaultSink(const char* defaultSink);
    WaitResult Interrupted(uint64_t generation) const;
    bool CreateStream();
    void DestroyStream();
    bool ContextReady() const;
    bool StreamUsable() const;
    pa_time_event* NewTimer(std::chrono::microseconds after, pa_time_event_cb_t callback, void* userdata);
    bool WaitUntilOrTimeout(const auto& done, std::chrono::microseconds timeout);
    void WaitUntil(const auto& done);
    bool WaitForOperation(pa_operation* operation, uint64_t generation);
    WaitResult WriteChunks(uint64_t bytes, const auto& writeChunk);
    pa_cvolume VolumeFor(const pa_channel_map& map) const;
    std::chrono::microseconds WrittenTimeLocked() const;
    std::chrono::microseconds HeardTimeLocked();
    void RequestTiming();

    static void Signal(void* self);
    static void OnContextState(pa_context* context, void* self);
    static void OnRejoinTime(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* self);

    const std::string clientName_;
    const std::string server_;  // empty: the default

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    bool joined_ = false;              // connected once; from then on a lost server is rejoined
    pa_time_event* rejoin_ = nullptr;  // the next attempt
    bool streamLost_ = false;          // a stream was open when the server went
    std::string defaultSink_;
    PulseFormat format_{};
    PulseGains gains_{};
    bool corked_ = true;
    bool cancelled_ = false;
    uint64_t generation_ = 0;  // changes whenever the stream is replaced, ending waits on the old one
    uint64_t writtenBytes_ = 0;
    std::chrono::microseconds played_{};
    pa_usec_t timingReceivedAt_ = 0;  // when the server's last timing report arrived
    bool timingRequested_ = false;
};
