// WSOLA (waveform-similarity overlap-add): the output is made of 20 ms blocks of the input, laid
// half over each other with a Hann fade; each block is taken from within 15 ms of where the speed
// puts it, at the offset where it best continues the block before, every offset of that interval
// tried (BlockMatcher). Chosen over the libraries by measurement, each fed the tone of
// `orbisk-bench stretch` alike: librubberband's R3 engine is as clean but costs 12 % of a core at
// 1.5x (3 % with its short window, then -45 dB at 0.5x), its R2 engine 3 % and far noisier;
// libavfilter's atempo costs nothing but its joins leave distortion up to -35 dB. This one keeps the
// tone at the analyser's floor for under 1 % of a core.
#include "platform/dshow/audio/TimeStretch.h"

#include "platform/dshow/audio/BlockMatcher.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kBlockSeconds = 0.020;
constexpr double kSearchSeconds = 0.030;

}  // namespace

// Positions count input frames since the engine last started; `heldStart` is where `held` begins.
struct TimeStretch::Engine {
    Engine(uint32_t sampleRate, uint32_t channels)
        : channels(channels),
          hop(std::max<size_t>(1, size_t(std::lround(sampleRate * kBlockSeconds / 2)))),
          block(2 * hop),
          reach(size_t(std::lround(sampleRate * kSearchSeconds / 2))),
          fadeIn(hop),
          tail(hop * channels),
          matcher(channels, block, 2 * reach + 1)
    {
        // The rising half of a Hann window; the falling half is 1 minus it, so that two blocks
        // laid over each other keep a steady level.
        for (size_t i = 0; i < hop; ++i)
            fadeIn[i] = float(0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(hop)));
    }

    int64_t HeldEnd() const { return heldStart + int64_t(held.size() / channels); }
    const float* At(int64_t position) const { return held.data() + size_t(position - heldStart) * channels; }
    bool Empty() const { return held.empty() && !started; }
    int64_t Centre() const { return int64_t(std::llround(next)); }

    uint64_t Held() const
    {
        if (Empty()) return 0;
        return uint64_t(std::max<int64_t>(0, HeldEnd() - Centre()));
    }

    // One block more whenever the input reaches far enough, while the speed places the next output
    // frame before `until`.
    void Stretch(double rate, std::vector<float>& out, double until = INFINITY)
    {
        while (next < until) {
            const int64_t centre = Centre();
            const int64_t first = std::max(heldStart, centre - int64_t(reach));
            const int64_t last = centre + int64_t(reach);
            // Nor before the input that the speed puts under this block's output has come.
            if (last + int64_t(block) > HeldEnd() || next + double(hop) * rate > double(HeldEnd())) return;
            if (!started) {
                // As if the block before ended here: the first output is the input itself.
                continuation = centre;
                FadeOut(At(centre));
                started = true;
            }
            if (continuation + int64_t(block) > HeldEnd()) return;
            const int64_t chosen =
                first + int64_t(matcher.BestOffset(At(continuation), At(first), size_t(last - first + 1),
                                                   size_t(centre - first)));
            const float* source = At(chosen);
            const size_t at = out.size();
            out.resize(at + hop * channels);
            for (size_t i = 0; i < hop; ++i)
                for (uint32_t c = 0; c < channels; ++c)
                    out[at + i * channels + c] = tail[i * channels + c] + fadeIn[i] * source[i * channels + c];
            FadeOut(source + hop * channels);
            continuation = chosen + int64_t(hop);
            next += double(hop) * rate;
            Forget(std::min(continuation, Centre() - int64_t(reach)));
        }
    }

    // The held input is stretched to its end, followed by silence for the last blocks' search.
    void Finish(double rate, std::vector<float>& out)
    {
        if (Empty()) return;
        const int64_t end = HeldEnd();
        held.resize(held.size() / channels * channels + (reach + 2 * block + 2) * channels, 0.0f);
        Stretch(rate, out, double(end));
        if (started) out.insert(out.end(), tail.begin(), tail.end());
        Clear();
    }

    // Back to the input as it is: the block that would continue the last one, and all after it,
    // complete the pending fade.
    void Release(std::vector<float>& out)
    {
        const int64_t from = started ? continuation : heldStart;
        out.insert(out.end(), held.begin() + ptrdiff_t(size_t(from - heldStart) * channels), held.end());
        Clear();
    }

    void Clear()
    {
        held.clear();
        heldStart = 0;
        next = 0;
        continuation = 0;
        started = false;
    }

    void FadeOut(const float* source)
    {
        for (size_t i = 0; i < hop; ++i)
            for (uint32_t c = 0; c < channels; ++c)
                tail[i * channels + c] = (1.0f - fadeIn[i]) * source[i * channels + c];
    }

    // Drops the input before `position` once that is more than what stays, so that a long input
    // is not moved along block by block.
    void Forget(int64_t position)
    {
        const int64_t gone = position - heldStart;
        if (gone < int64_t(4 * block) || gone < HeldEnd() - position) return;
        held.erase(held.begin(), held.begin() + ptrdiff_t(size_t(position - heldStart) * channels));
        heldStart = position;
    }

    const uint32_t channels;
    const size_t hop;    // output frames per block
    const size_t block;  // frames of a block, two hops
    const size_t reach;  // how far either way of its place a block may be taken from
    std::vector<float> fadeIn;
    std::vector<float> held;  // interleaved input from heldStart on (a partial frame stays at the end)
    int64_t heldStart = 0;
    double next = 0;           // where the speed puts the next output frame in the input
    int64_t continuation = 0;  // the input that follows the last block taken
    std::vector<float> tail;   // the last block's second half, faded out, to lie under the next
    bool started = false;
    BlockMatcher matcher;
};

TimeStretch::TimeStretch(uint32_t sampleRate, uint32_t channels)
    : engine_(std::make_unique<Engine>(std::max(sampleRate, 1000u), std::max(channels, 1u))),
      channels_(std::max(channels, 1u))
{
}

TimeStretch::~TimeStretch() = default;

void TimeStretch::SetRate(double rate)
{
    // A rate that is no number is no request to change speed.
    rate_ = std::isnan(rate) ? 1.0 : std::clamp(rate, kMinimumRate, kMaximumRate);
}

double TimeStretch::Rate() const { return rate_; }

void TimeStretch::Process(std::span<const float> in, std::vector<float>& out)
{
    if (rate_ == 1.0) {
        if (!engine_->Empty()) engine_->Release(out);
        out.insert(out.end(), in.begin(), in.end());
        return;
    }
    engine_->held.insert(engine_->held.end(), in.begin(), in.end());
    engine_->Stretch(rate_, out);
}

void TimeStretch::Drain(std::vector<float>& out)
{
    if (rate_ == 1.0) engine_->Release(out);
    else engine_->Finish(rate_, out);
}

void TimeStretch::Reset() { engine_->Clear(); }

uint64_t TimeStretch::HeldFrames() const { return engine_->Held(); }
