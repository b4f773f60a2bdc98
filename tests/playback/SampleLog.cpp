/*
 * Records what the null renderers receive. Each renderer a log makes calls Record, which fills a
 * LoggedSample from the sample's times, the pin's segment start, and either the first picture
 * bytes or the first audio value. Under the mutex, Record then appends the entry, adds channel 0
 * of non-prerolled audio, and wakes any waiters. The accessors copy their data under the same
 * mutex, so a test can read while samples are still arriving. ZeroCrossingsPerSecond turns the
 * collected channel into a frequency estimate.
 */
#include "tests/playback/SampleLog.h"

#include <algorithm>
#include <cstring>

namespace {

// 256 bytes cover the first row of the 64-pixel-wide pictures that ExactSeekTest's FrameShown
// reads.
constexpr int32_t kHeadBytes = 256;

// Channel 0 of interleaved PCM (8-bit unsigned, 16/24/32-bit signed, 32-bit float) as float.
void AppendChannel0(const WAVEFORMATEX& wf, bool isFloat, const uint8_t* data, int32_t length, std::vector<float>& out)
{
    const int bytes = wf.wBitsPerSample / 8;
    // With a block size of zero the loop below would never advance, so such formats add nothing.
    if (wf.nBlockAlign == 0 || bytes == 0) return;
    // Steps one whole frame of all channels at a time and reads only the first channel at the
    // frame's start. A trailing partial frame is skipped. For example, 16-bit stereo has
    // nBlockAlign 4, so bytes 0 and 1 of every 4 are read.
    for (int32_t at = 0; at + wf.nBlockAlign <= length; at += wf.nBlockAlign) {
        const uint8_t* s = data + at;
        float v = 0;
        if (isFloat) {
            std::memcpy(&v, s, 4);
        } else if (bytes == 1) {
            v = (s[0] - 128) / 128.0f;
        } else {
            int32_t x = 0;
            // Places the sample in the top bytes of x, so its sign lands on bit 31, and dividing
            // by 2^31 gives [-1, 1). For example, the 16-bit value 0x4000 becomes 0x40000000,
            // which is 0.5.
            std::memcpy(reinterpret_cast<uint8_t*>(&x) + (4 - bytes), s, size_t(bytes));  // little endian
            v = float(x / 2147483648.0);
        }
        out.push_back(v);
    }
}

}  // namespace

ComPtr<TNullRenderer> SampleLog::MakeVideoRenderer()
{
    auto renderer =
        TNullRenderer::ForVideo([this](IMediaSample* s, bool prerolled) { Record(renderer_, s, prerolled); });
    // The lambda reads renderer_ when it is called, not when it is built, so it sees this pointer.
    // A second Make call on the same log replaces it.
    renderer_ = renderer.Get();
    return renderer;
}

ComPtr<TNullRenderer> SampleLog::MakeAudioRenderer()
{
    auto renderer =
        TNullRenderer::ForAudio([this](IMediaSample* s, bool prerolled) { Record(renderer_, s, prerolled); });
    renderer_ = renderer.Get();
    return renderer;
}

void SampleLog::Record(TNullRenderer* renderer, IMediaSample* sample, bool prerolled)
{
    LoggedSample entry;
    entry.prerolled = prerolled;
    // When GetTime fails, start and stop stay 0 and hasTime is false.
    entry.hasTime = SUCCEEDED(sample->GetTime(&entry.start, &entry.stop));
    entry.segmentStart = renderer->InputPin()->SegmentStart();
    const AM_MEDIA_TYPE& type = renderer->InputPin()->CurrentMediaType();
    uint8_t* data = nullptr;
    sample->GetPointer(&data);
    // A null data pointer is treated as an empty sample, so nothing below reads it.
    const int32_t length = data ? sample->GetActualDataLength() : 0;
    const auto* wf = type.majortype == MEDIATYPE_Audio ? type.FormatAs<WAVEFORMATEX>() : nullptr;
    const bool isFloat = type.subtype == MEDIASUBTYPE_IEEE_FLOAT;
    if (wf) {
        std::vector<float> first;
        // Capping the length at one block yields only the first frame's channel 0 value.
        AppendChannel0(*wf, isFloat, data, std::min<int32_t>(length, wf->nBlockAlign), first);
        if (!first.empty()) entry.firstValue = first.front();
    } else if (type.majortype == MEDIATYPE_Video) {
        entry.head.assign(data, data + std::min<int32_t>(length, kHeadBytes));
    }

    std::lock_guard lock(mutex_);
    // A prerolled sample is logged again when it is rendered, so only rendered ones add sound, and
    // no sound is added twice.
    if (wf && !prerolled) {
        rate_ = int(wf->nSamplesPerSec);
        AppendChannel0(*wf, isFloat, data, length, channel0_);
    }
    samples_.push_back(entry);
    arrived_.notify_all();
}

std::vector<LoggedSample> SampleLog::Samples()
{
    std::lock_guard lock(mutex_);
    return samples_;
}

size_t SampleLog::Count()
{
    std::lock_guard lock(mutex_);
    return samples_.size();
}

void SampleLog::Clear()
{
    std::lock_guard lock(mutex_);
    // rate_ is kept across Clear.
    samples_.clear();
    channel0_.clear();
}

bool SampleLog::WaitForCount(size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // The predicate is checked under the lock, which ignores spurious wakeups. The result is false
    // if the count was not reached in time.
    return arrived_.wait_for(lock, timeout, [&] { return samples_.size() >= count; });
}

std::vector<float> SampleLog::Channel0()
{
    std::lock_guard lock(mutex_);
    return channel0_;
}

int SampleLog::SampleRate()
{
    std::lock_guard lock(mutex_);
    return rate_;
}

double ZeroCrossingsPerSecond(const std::vector<float>& samples, int rate)
{
    if (samples.size() < 2 || rate <= 0) return 0;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
    // Scales by rate over length: 48000 samples of a 440 Hz tone at 48000 Hz gives about 440
    // crossings, which is 440 per second.
    return crossings * double(rate) / double(samples.size());
}
