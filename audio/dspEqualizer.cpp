/*
 * Equalizes interleaved audio in place by FFT overlap-add convolution. Band gains live in fBands,
 * and when a setter marks fNeedCoeff, Process rebuilds the filter spectra through
 * BuildFilterSpectrum, either one per channel or one shared. Each buffer is walked in chunks, and
 * each chunk channel by channel. FilterChannel transforms blocks of 3N/4 frames zero-padded to N
 * points, multiplies them by the filter spectrum and transforms back. It then adds the N/4-sample
 * tail of the previous block kept in fPreviousOutput, so filtering continues across chunks and
 * buffers.
 */
#include "audio/dspEqualizer.h"

#include "audio/dspChunking.h"
#include "audio/dspFFTWPlans.h"
#include "audio/dspUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// The buffers are sized once for the largest transform, so changing the size needs no
// reallocation.
constexpr int32_t kMaxTail = kMaxFFTPoints / 4;
constexpr int32_t kMaxHalfSpectrum = kMaxFFTPoints / 2 + 1;

// The equalizer's own scaling: integer samples keep their integer size, except 32-bit ones,
// which are brought down to the 16-bit range and back up with their low 15 bits cleared.
template <TDCSampleFormat Format>
float ReadSample(const uint8_t* p)
{
    if constexpr (Format == TDCSampleFormat::Unsigned8) {
        return static_cast<float>(p[0] - 128);
    } else if constexpr (Format == TDCSampleFormat::Signed16) {
        int16_t s;
        std::memcpy(&s, p, sizeof s);
        return s;
    } else if constexpr (Format == TDCSampleFormat::Signed24) {
        return static_cast<float>(ReadInt24(p));
    } else if constexpr (Format == TDCSampleFormat::Signed32) {
        int32_t s;
        std::memcpy(&s, p, sizeof s);
        return static_cast<float>(s) / 32768.0f;
    } else {
        float s;
        std::memcpy(&s, p, sizeof s);
        return s;
    }
}

template <TDCSampleFormat Format>
void WriteSample(uint8_t* p, float x)
{
    // Samples are rounded, then saturated to their width; float output is stored unclamped.
    if constexpr (Format == TDCSampleFormat::Unsigned8) {
        p[0] = static_cast<uint8_t>(Clamp8(Round(x)) + 128);
    } else if constexpr (Format == TDCSampleFormat::Signed16) {
        const auto s = static_cast<int16_t>(Clamp16(Round(x)));
        std::memcpy(p, &s, sizeof s);
    } else if constexpr (Format == TDCSampleFormat::Signed24) {
        WriteInt24(p, Clamp24(Round(x)));
    } else if constexpr (Format == TDCSampleFormat::Signed32) {
        // Bounded first so that the product cannot overflow; the clamp decides the same way.
        constexpr int64_t kBound = int64_t{1} << 40;
        // Example: a filter output of 3.05, which is what an unchanged 32-bit sample of 100000
        // reads as, rounds to 3 and is written as 3 × 32768 = 98304.
        const int32_t s = Clamp32(std::clamp(Round(x), -kBound, kBound) * 32768);
        std::memcpy(p, &s, sizeof s);
    } else {
        std::memcpy(p, &x, sizeof x);
    }
}

fftwf_complex* AsFFTW(TComplex* data) { return reinterpret_cast<fftwf_complex*>(data); }

}  // namespace

struct TDCEqualizer::Pass {
    Pass(TDCFFTSize size, bool oneFilterPerChannel)
        : points(PointsOf(size)),
          block(points * 3 / 4),
          tail(points / 4),
          seperate(oneFilterPerChannel),
          forward(TDCFFTWPlans::Instance().RealToHalfSpectrum(size)),
          inverse(TDCFFTWPlans::Instance().HalfSpectrumToReal(size))
    {
    }
    int32_t points;
    int32_t block;  // input frames per transform: 3N/4
    int32_t tail;   // overlap carried to the next block: N/4
    bool seperate;
    fftwf_plan forward;
    fftwf_plan inverse;
};

TDCEqualizer::TDCEqualizer()
    : fBands(new std::atomic<float>[kMaxChannels][kMaxBands]),
      fPreviousOutput(new float[kMaxChannels][kMaxTail]()),
      fCoeff(new TComplex[kMaxChannels][kMaxHalfSpectrum]()),
      fWork(fftwf_alloc_real(kMaxFFTPoints)),
      fSpectrum(reinterpret_cast<TComplex*>(fftwf_alloc_complex(kMaxHalfSpectrum)))
{
    // Every band starts at gain 2.0, which get_Band reports as amplitude 0.
    for (int32_t c = 0; c < kMaxChannels; ++c)
        for (int32_t i = 0; i < kMaxBands; ++i) fBands[c][i].store(2.0f, std::memory_order_relaxed);
    TDCFFTWPlans::Instance();
}

TDCEqualizer::~TDCEqualizer()
{
    fftwf_free(fSpectrum);
    fftwf_free(fWork);
    delete[] fCoeff;
    delete[] fPreviousOutput;
    delete[] fBands;
}

HRESULT TDCEqualizer::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    if (AnswerInterface<IUnknown>(this, riid, out)) return S_OK;
    if (AnswerInterface<IDCEqualizer>(this, riid, out)) return S_OK;
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT TDCEqualizer::get_Enabled(int32_t* enabled)
{
    if (!enabled) return E_POINTER;
    *enabled = fEnabled ? kDCTrue : kDCFalse;
    return S_OK;
}

HRESULT TDCEqualizer::set_Enabled(int32_t enabled)
{
    fEnabled = enabled != 0;
    return S_OK;
}

HRESULT TDCEqualizer::get_Seperate(int32_t* seperate)
{
    if (!seperate) return E_POINTER;
    *seperate = fSeperate ? kDCTrue : kDCFalse;
    return S_OK;
}

HRESULT TDCEqualizer::set_Seperate(int32_t seperate)
{
    // Only an actual change of the switch marks the spectra stale.
    if (fSeperate.exchange(seperate != 0) != (seperate != 0)) fNeedCoeff = true;
    return S_OK;
}

HRESULT TDCEqualizer::get_FFTSize(TDCFFTSize* size)
{
    if (!size) return E_POINTER;
    *size = fFFTSize;
    return S_OK;
}

HRESULT TDCEqualizer::set_FFTSize(TDCFFTSize size)
{
    // Sizes above fts8192 are capped there, and any call marks the spectra stale.
    fFFTSize = std::min(size, fts8192);
    fNeedCoeff = true;
    return S_OK;
}

HRESULT TDCEqualizer::get_Band(uint32_t channel, uint32_t index, int8_t* amplitude)
{
    if (!amplitude) return E_POINTER;
    *amplitude = 0;
    // Out-of-range channels or bands report 0 and still succeed.
    if (channel >= kMaxChannels || index >= kMaxBands) return S_OK;
    const float gain = fBands[channel][index].load(std::memory_order_relaxed);
    *amplitude = static_cast<int8_t>(Round(std::log10(gain / 2.0) * 100.0));
    return S_OK;
}

HRESULT TDCEqualizer::set_Band(uint32_t channel, uint32_t index, int32_t amplitude)
{
    if (channel >= kMaxChannels || index >= kMaxBands) return S_OK;
    // Only the low byte counts, read as signed: 200 becomes -56, a gain of about 0.55, and the
    // range -128..127 spans gains of about 0.105 to 37.2.
    const int8_t a = static_cast<int8_t>(amplitude & 0xFF);
    const auto gain = static_cast<float>(2.0 * std::pow(10.0, a / 100.0));
    fBands[channel][index].store(gain, std::memory_order_relaxed);
    fNeedCoeff = true;
    return S_OK;
}

void TDCEqualizer::Flush() { std::fill_n(&fPreviousOutput[0][0], kMaxChannels * kMaxTail, 0.0f); }

void TDCEqualizer::Enable(bool enabled)
{
    if (fEnabled == enabled) return;
    // Tails left over from before the effect was switched off are cleared, so they are not mixed
    // into the first new block.
    if (enabled) Flush();
    fEnabled = enabled;
}

void TDCEqualizer::BuildFilterSpectrum(int32_t channel, const Pass& pass)
{
    const int32_t n = pass.points;
    const int32_t half = n / 2;
    const std::atomic<float>* bands = fBands[channel];

    // The inverse transform of the positive half of the spectrum, real part. A real inverse
    // transform counts every bin but the first twice, so the first is doubled to match.
    fSpectrum[0] = {2.0f * bands[0].load(std::memory_order_relaxed), 0.0f};
    // Bin j takes band j's gain as a real, zero-phase value; only bins below N/2 are read, and the
    // Nyquist bin is zero.
    for (int32_t j = 1; j < half; ++j) fSpectrum[j] = {bands[j].load(std::memory_order_relaxed), 0.0f};
    fSpectrum[half] = {0.0f, 0.0f};
    fftwf_execute_dft_c2r(pass.inverse, AsFFTW(fSpectrum), fWork);

    // Centre the response at N/8, keep N/4 + 1 taps under a Hann window.
    std::rotate(fWork, fWork + n - n / 8, fWork + n);
    // FFTW's inverse transform is unnormalized, so the taps are scaled here along with the window.
    const float responseScale = 1.0f / (2.0f * static_cast<float>(n));
    // With N = 1024: the tail is 256, the response is rotated right by 128, taps 0..256 are kept,
    // and the window period is 258, making the window 0 at tap 0.
    const double windowPeriod = pass.tail + 2;
    for (int32_t m = 0; m <= pass.tail && m < n; ++m) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * m / windowPeriod);
        fWork[m] *= responseScale * static_cast<float>(window);
    }
    // With at most N/4 + 1 taps and 3N/4 input frames, the linear convolution is 3N/4 + N/4 = N
    // points long, so the circular product in FilterChannel never wraps around.
    std::fill(fWork + std::min(pass.tail + 1, n), fWork + n, 0.0f);

    // The 1/N of the block's inverse transform is folded in here.
    fftwf_execute_dft_r2c(pass.forward, fWork, AsFFTW(fSpectrum));
    const float blockScale = 1.0f / static_cast<float>(n);
    for (int32_t k = 0; k <= half; ++k)
        fCoeff[channel][k] = {fSpectrum[k].re * blockScale, fSpectrum[k].im * blockScale};
}

void TDCEqualizer::Process(uint8_t* buffer, int32_t size, bool isFloat, int32_t channels, int32_t bits)
{
    if (!fEnabled) return;
    const TDCSampleFormat format = SampleFormatOf(bits, isFloat);
    if (format == TDCSampleFormat::Unsupported || !buffer || size <= 0 || channels <= 0) return;

    // The mark is taken before the size is read, so a size set meanwhile is never missed.
    if (fNeedCoeff.exchange(false)) fCoeffChannels = 0;
    // One snapshot of size and separation serves the whole buffer, so a setter call made
    // mid-buffer takes effect at the next buffer.
    const Pass pass(fFFTSize, fSeperate);
    const int32_t ownChannels = std::min(channels, kMaxChannels);
    const int32_t spectra = pass.seperate ? ownChannels : 1;
    while (fCoeffChannels < spectra) BuildFilterSpectrum(fCoeffChannels++, pass);

    const int32_t bytesPerSample = BytesPerSample(format);
    // The format is dispatched once per buffer, so the per-sample reads and writes are resolved at
    // compile time.
    auto each = [&]<TDCSampleFormat Format>() {
        ForEachChunk(buffer, size, fSampleSize, bytesPerSample, channels,
                     [&](uint8_t* chunk, int32_t bytes) { ProcessChunk<Format>(chunk, bytes, channels, pass); });
    };
    switch (format) {
    case TDCSampleFormat::Unsigned8: each.template operator()<TDCSampleFormat::Unsigned8>(); break;
    case TDCSampleFormat::Signed16: each.template operator()<TDCSampleFormat::Signed16>(); break;
    case TDCSampleFormat::Signed24: each.template operator()<TDCSampleFormat::Signed24>(); break;
    case TDCSampleFormat::Signed32: each.template operator()<TDCSampleFormat::Signed32>(); break;
    case TDCSampleFormat::Float32: each.template operator()<TDCSampleFormat::Float32>(); break;
    case TDCSampleFormat::Unsupported: break;
    }
}

template <TDCSampleFormat Format>
void TDCEqualizer::ProcessChunk(uint8_t* chunk, int32_t bytes, int32_t channels, const Pass& pass)
{
    const int32_t bytesPerSample = BytesPerSample(Format);
    const int32_t stride = bytesPerSample * channels;
    // Channels past kMaxChannels are left unfiltered.
    for (int32_t c = 0; c < std::min(channels, kMaxChannels); ++c) {
        // Each channel starts c samples into the chunk and steps a whole frame; SamplesOfChannel
        // counts the samples that a trailing partial frame holds.
        const int32_t frames = SamplesOfChannel(bytes, bytesPerSample, channels, c);
        FilterChannel<Format>(chunk + c * bytesPerSample, stride, frames, c, pass);
    }
}

template <TDCSampleFormat Format>
void TDCEqualizer::FilterChannel(uint8_t* first, int32_t stride, int32_t frames, int32_t channel, const Pass& pass)
{
    // A shared filter lives in slot 0, but each channel still keeps its own tail.
    const TComplex* coeff = fCoeff[pass.seperate ? channel : 0];
    float* previous = fPreviousOutput[channel];
    const int32_t half = pass.points / 2;
    for (int32_t done = 0; done < frames; done += pass.block) {
        const int32_t count = std::min(pass.block, frames - done);
        uint8_t* samples = first + static_cast<ptrdiff_t>(done) * stride;
        // With N = 1024 and 1000 frames, the blocks hold 768 and 232 frames, and each is
        // zero-padded to 1024 points.
        for (int32_t j = 0; j < count; ++j) fWork[j] = ReadSample<Format>(samples + j * stride);
        std::fill(fWork + count, fWork + pass.points, 0.0f);

        fftwf_execute_dft_r2c(pass.forward, fWork, AsFFTW(fSpectrum));
        for (int32_t k = 0; k <= half; ++k) {
            const TComplex x = fSpectrum[k];
            const TComplex h = coeff[k];
            // This is the complex product of the block and filter spectra, which is convolution in
            // time.
            fSpectrum[k] = {x.re * h.re - x.im * h.im, x.re * h.im + x.im * h.re};
        }
        fftwf_execute_dft_c2r(pass.inverse, AsFFTW(fSpectrum), fWork);

        // The previous block's tail is added to this block's first N/4 outputs.
        for (int32_t l = 0; l < pass.tail; ++l) fWork[l] += previous[l];
        // A short last block ends early: its tail starts right after its last input frame.
        std::copy_n(fWork + count, pass.tail, previous);
        // The output overwrites the input only after the whole block has been read, and the
        // centred response makes it lag the input by about N/8 frames.
        for (int32_t m = 0; m < count; ++m) WriteSample<Format>(samples + m * stride, fWork[m]);
    }
}
