/*
 * Runs a TimeStretch under a mutex. Each buffer is turned into floats, stretched, and turned back
 * into the caller's vector, with the scratch vectors reused between calls. Process and Drain do
 * nothing until Configure has made the stretch.
 */
#include "platform/dshow/audio/StretchedOutput.h"

#include "platform/dshow/audio/SampleFloats.h"

#include <cmath>

void StretchedOutput::Configure(const PulseFormat& format, double rate)
{
    std::lock_guard lock(lock_);
    // A new format replaces the stretch and drops what it held. Setting rate_ to 0 makes the next
    // line call SetRate on the new stretch, whose own rate starts at 1.
    if (!stretch_ || !pa_sample_spec_equal(&spec_, &format.sampleSpec)) {
        spec_ = format.sampleSpec;
        stretch_ = std::make_unique<TimeStretch>(spec_.rate, spec_.channels);
        rate_ = 0;
    }
    if (rate != rate_) stretch_->SetRate(rate);
    rate_ = rate;
}

std::optional<REFERENCE_TIME> StretchedOutput::Process(std::span<const uint8_t> samples,
                                                       std::optional<REFERENCE_TIME> start, std::vector<uint8_t>& out)
{
    std::lock_guard lock(lock_);
    if (!stretch_) return std::nullopt;
    // This is read before the new input goes in, since the held frames are the input that comes
    // out first.
    const uint64_t held = stretch_->HeldFrames();
    floats_.clear();
    AppendFloats(spec_.format, samples, floats_);
    stretched_.clear();
    stretch_->Process(floats_, stretched_);
    AppendSamples(spec_.format, stretched_, out);
    if (!start) return std::nullopt;
    const auto heldTime = REFERENCE_TIME(held * uint64_t(kUnitsPerSecond) / spec_.rate);
    // For example, 960 held frames at 48000 Hz are 20 ms. A start of 1 s at rate 2 then maps to (1
    // s - 20 ms) / 2 = 490 ms.
    return REFERENCE_TIME(std::llround(double(*start - heldTime) / rate_));
}

void StretchedOutput::Drain(std::vector<uint8_t>& out)
{
    std::lock_guard lock(lock_);
    if (!stretch_) return;
    stretched_.clear();
    stretch_->Drain(stretched_);
    AppendSamples(spec_.format, stretched_, out);
}

void StretchedOutput::Reset()
{
    std::lock_guard lock(lock_);
    if (stretch_) stretch_->Reset();
}
