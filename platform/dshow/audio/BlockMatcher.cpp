/*
 * Scores every offset of a region against a block with libavutil's real FFTs. Each channel's block
 * and region are transformed, and their conjugate products are summed over the channels; one
 * inverse transform then gives every correlation at once. A prefix sum of the region's per-frame
 * energy divides each correlation by the square root of its candidate's energy, and the highest
 * score wins. The buffers are allocated once and reused by each call, so one matcher runs one
 * search at a time.
 */
#include "platform/dshow/audio/BlockMatcher.h"

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/tx.h>
}

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Below this a block is silence (the sum of its squares, per frame and channel).
constexpr double kSilentPower = 1e-12;

template <class T>
struct AvFree {
    void operator()(T* p) const { av_free(p); }
};
template <class T>
using AvArray = std::unique_ptr<T[], AvFree<T>>;

template <class T>
AvArray<T> Allocate(size_t count)
{
    // av_calloc zeroes the memory; a null result becomes std::bad_alloc.
    AvArray<T> array(static_cast<T*>(av_calloc(count, sizeof(T))));
    if (!array) throw std::bad_alloc();
    return array;
}

struct TxContext {
    AVTXContext* context = nullptr;
    av_tx_fn run = nullptr;
    TxContext(int inverse, int size)
    {
        // No extra scaling is applied; a factor common to every offset would not change which
        // offset wins.
        const float scale = 1;
        if (av_tx_init(&context, &run, AV_TX_FLOAT_RDFT, inverse, size, &scale, 0) < 0)
            throw std::runtime_error("no real FFT of this size");
    }
    ~TxContext() { av_tx_uninit(&context); }
    TxContext(const TxContext&) = delete;
    TxContext& operator=(const TxContext&) = delete;
};

}  // namespace

// libavutil's transforms: their set-up may run on any thread, unlike a shared planner's.
struct BlockMatcher::Transforms {
    explicit Transforms(size_t size)
        : size(size),
          forward(0, int(size)),
          inverse(1, int(size)),
          samples(Allocate<float>(size + 2)),
          spectrum(Allocate<AVComplexFloat>(size / 2 + 1)),
          blockSpectrum(Allocate<AVComplexFloat>(size / 2 + 1)),
          product(Allocate<AVComplexFloat>(size / 2 + 1)),
          correlation(Allocate<float>(size + 2))
    {
    }
    size_t size;
    TxContext forward, inverse;
    AvArray<float> samples;
    AvArray<AVComplexFloat> spectrum, blockSpectrum, product;
    AvArray<float> correlation;
    std::vector<double> energy;  // running sum of squares over the region's frames
};

BlockMatcher::BlockMatcher(uint32_t channels, size_t blockFrames, size_t candidates)
    : transforms_(std::make_unique<Transforms>(std::bit_ceil(blockFrames + candidates - 1))),
      channels_(channels),
      blockFrames_(blockFrames)
{
    // One prefix entry per region frame, plus the leading zero.
    transforms_->energy.reserve(blockFrames + candidates);
}

BlockMatcher::~BlockMatcher() = default;

size_t BlockMatcher::BestOffset(const float* block, const float* region, size_t candidates, size_t fallback)
{
    Transforms& t = *transforms_;
    const size_t regionFrames = candidates + blockFrames_ - 1;
    // A real transform of size points has size/2 + 1 distinct bins: 2048 points give 1025 bins.
    const size_t bins = t.size / 2 + 1;
    double blockEnergy = 0;
    // The product accumulates over the channels, so it is reset at the start of each call.
    std::fill_n(t.product.get(), bins, AVComplexFloat{0, 0});
    for (uint32_t channel = 0; channel < channels_; ++channel) {
        // The block's spectrum, conjugated against the region's: their product is the
        // correlation at every offset, the transform being long enough that none wraps round.
        std::fill_n(t.samples.get(), t.size, 0.0f);
        for (size_t i = 0; i < blockFrames_; ++i) {
            const float value = block[i * channels_ + channel];
            t.samples[i] = value;
            blockEnergy += double(value) * value;
        }
        t.forward.run(t.forward.context, t.blockSpectrum.get(), t.samples.get(), sizeof(float));
        for (size_t i = 0; i < regionFrames; ++i) t.samples[i] = region[i * channels_ + channel];
        // The buffer is reused, so the tail past the region's frames is zeroed again.
        std::fill(t.samples.get() + regionFrames, t.samples.get() + t.size, 0.0f);
        t.forward.run(t.forward.context, t.spectrum.get(), t.samples.get(), sizeof(float));
        for (size_t k = 0; k < bins; ++k) {
            const AVComplexFloat a = t.spectrum[k], b = t.blockSpectrum[k];
            // This is a times conj(b); its inverse gives, at each offset, the sum over i of
            // region[offset+i] * block[i].
            t.product[k].re += a.re * b.re + a.im * b.im;
            t.product[k].im += a.im * b.re - a.re * b.im;
        }
    }
    // The check comes after every channel is summed. For 1024 frames and 2 channels the threshold
    // is 2.048e-9. A silent block skips the inverse transform.
    if (blockEnergy < kSilentPower * double(blockFrames_ * channels_)) return fallback;
    t.inverse.run(t.inverse.context, t.correlation.get(), t.product.get(), sizeof(AVComplexFloat));

    // energy[f] is the sum of squares over region frames 0..f-1, so a window's energy is the
    // difference of two entries.
    t.energy.assign(1, 0.0);
    for (size_t frame = 0; frame < regionFrames; ++frame) {
        double sum = 0;
        for (uint32_t channel = 0; channel < channels_; ++channel) {
            const double value = region[frame * channels_ + channel];
            sum += value * value;
        }
        t.energy.push_back(t.energy.back() + sum);
    }
    // The block's own energy is the same for every candidate and is left out.
    const double floor = kSilentPower * double(blockFrames_ * channels_);
    size_t best = fallback;
    double bestScore = -INFINITY;
    for (size_t offset = 0; offset < candidates; ++offset) {
        // Clamped at zero, because rounding in the subtraction can leave a tiny negative value.
        const double energy = std::max(t.energy[offset + blockFrames_] - t.energy[offset], 0.0);
        // The floor keeps the divisor positive over a silent window.
        const double score = t.correlation[offset] / std::sqrt(energy + floor);
        // The strict > keeps the earliest offset on ties. With zero candidates the loop does not
        // run, and fallback is returned.
        if (score > bestScore) {
            bestScore = score;
            best = offset;
        }
    }
    return best;
}
