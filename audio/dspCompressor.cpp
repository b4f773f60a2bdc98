#include "audio/dspCompressor.h"

#include "audio/dspSampleFormat.h"
#include "audio/dspScaledSamples.h"

#include <algorithm>
#include <cmath>

TDCCompressor::TDCCompressor() : fCircle(fCircleSize, 0.0) {}

HRESULT TDCCompressor::set_AttackTime(float attackTime)
{
    fAttackTime.Set(attackTime);
    fAttackFactor.Set(SmoothingFactor(attackTime));
    return S_OK;
}

HRESULT TDCCompressor::set_DecayTime(float decayTime)
{
    fDecayTime.Set(decayTime);
    fDecayFactor.Set(SmoothingFactor(decayTime));
    return S_OK;
}

// Per-sample step that moves the gain fAchiement of the way to its target within `time` seconds.
double TDCCompressor::SmoothingFactor(float time) const
{
    return 1.0 - std::exp(fSamplePeriod.Get() * std::log(1.0 - fAchiement) / time);
}

void TDCCompressor::PrepareFor(int32_t rate)
{
    // Below 250 Hz the window would round to no sample at all.
    const auto length = std::max(static_cast<int32_t>(rate * fRMSWindow / 1000.0 + 0.5), 1);
    if (length != fCircleSize) {
        fCircleSize = length;
        fCircle.assign(length, 0.0);
        fCirclePos = 0;
        fRMSSum = 0.0;
    }
    fSamplePeriod.Set(1.0 / rate);
    fThreshold = std::pow(10.0, fThresholdDB.Get() / 20.0);
    fAttackFactor.Set(SmoothingFactor(fAttackTime.Get()));
    fDecayFactor.Set(SmoothingFactor(fDecayTime.Get()));
    fGain = std::pow(10.0, fGainDB.Get() / 20.0);
}

// All channels run through one detector as a single sequence, in buffer order. The state lives in
// locals for the loop: the compiler cannot tell the samples from the members, and would otherwise
// store and reload each member on every sample.
void TDCCompressor::Compress(double* samples, size_t count)
{
    const double attackFactor = fAttackFactor.Get();
    const double decayFactor = fDecayFactor.Get();
    const double exponent = 1.0 - 1.0 / fRatio.Get();
    const bool squareRoot = exponent == 0.5;
    const double threshold = fThreshold;
    const double makeUpGain = fGain;
    double* const circle = fCircle.data();
    const int32_t circleSize = fCircleSize;
    int32_t circlePos = fCirclePos;
    double rmsSum = fRMSSum;
    double currentGain = fCurrentGain;
    for (size_t i = 0; i < count; ++i) {
        const float x = static_cast<float>(samples[i]);
        rmsSum -= circle[circlePos];
        circle[circlePos] = static_cast<double>(x) * x;
        rmsSum += circle[circlePos];
        // Twice the mean square, so that a full-scale sine reads 1.0; rounding may leave the
        // running sum a hair below zero.
        const auto level = static_cast<float>(std::sqrt(std::max(2.0 * rmsSum / circleSize, 0.0)));
        if (++circlePos == circleSize) circlePos = 0;

        double target = 1.0;
        double factor = decayFactor;
        if (level > threshold) {
            // At the usual 2:1 ratio the square root gives the power's value several times faster.
            target = squareRoot ? std::sqrt(threshold / level) : std::pow(threshold / level, exponent);
            factor = attackFactor;
        }
        currentGain += (target - currentGain) * factor;
        const auto gain = static_cast<float>(makeUpGain * currentGain);
        samples[i] = std::clamp(static_cast<double>(x) * gain, -1.0, 1.0);
    }
    fCirclePos = circlePos;
    fRMSSum = rmsSum;
    fCurrentGain = currentGain;
}

void TDCCompressor::Process(uint8_t* buffer, int32_t size, bool isFloat, int32_t channels, int32_t bits, int32_t rate)
{
    if (!Enabled()) return;
    const TDCSampleFormat format = SampleFormatOf(bits, isFloat);
    if (format == TDCSampleFormat::Unsupported || channels <= 0 || rate <= 0) return;
    const int32_t bytesPerSample = BytesPerSample(format);

    PrepareFor(rate);
    ForEachChunk(buffer, size, fSampleSize, bytesPerSample, channels, [&](uint8_t* chunk, int32_t bytes) {
        const int32_t count = bytes / bytesPerSample;
        if (fBuffer.size() < static_cast<size_t>(count)) fBuffer.resize(count);
        ReadScaledSamples(chunk, format, count, fBuffer.data());
        Compress(fBuffer.data(), count);
        WriteScaledSamples(chunk, format, count, fBuffer.data());
    });
}
