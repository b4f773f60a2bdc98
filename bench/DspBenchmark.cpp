// The player's audio effect chain over a WAVE file's PCM, timed without the file's reading and
// writing.
#include "audio/WaveReader.h"
#include "audio/WaveWriter.h"
#include "bench/Benchmarks.h"
#include "bench/PlayerAudioChain.h"
#include "bench/Stopwatch.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace {

// The audio decoder hands on buffers of a tenth of a second.
constexpr uint32_t kBuffersPerSecond = 10;

// Copies the WAVE format into the stream description Process takes. Bits is the container width,
// not the valid bits, and Float is set only for 32-bit float samples.
TDSStream StreamOf(const TWaveFormat& format)
{
    TDSStream stream;
    stream.Frequency = int32_t(format.SampleRate);
    stream.Channels = format.Channels;
    stream.Bits = format.ContainerBits();
    stream.Float = format.Sample == TDCSampleFormat::Float32;
    return stream;
}

}  // namespace

int RunDspBenchmark(const TDspBenchmarkOptions& options)
{
    TWaveAudio audio = ReadWaveFile(options.input);
    const TDSStream stream = StreamOf(audio.Format);

    TPlayerAudioChain chain;
    for (int band = 0; band < TPlayerAudioChain::kUserBands; ++band) chain.SetUserBand(band, options.bands[band]);
    chain.EnableEqualizer(options.equalizer);
    chain.EnableAmplification(options.amplification);

    // Each buffer holds SampleRate / 10 frames, but at least one: 44100 Hz 16-bit stereo (4 bytes
    // a frame) gives 4410 × 4 = 17640 bytes. Process takes an int32_t size, which the check below
    // guards.
    const size_t bufferBytes =
        size_t(std::max(1u, audio.Format.SampleRate / kBuffersPerSecond)) * audio.Format.BytesPerFrame();
    if (bufferBytes > size_t(INT32_MAX)) throw std::runtime_error("a tenth of a second of this format exceeds 2 GB");
    const double start = NowMs();
    for (size_t offset = 0; offset < audio.Samples.size(); offset += bufferBytes) {
        // The last buffer takes whatever remains, so it may be shorter than the others.
        const size_t size = std::min(bufferBytes, audio.Samples.size() - offset);
        chain.Process(audio.Samples.data() + offset, int32_t(size), stream);
    }
    const double seconds = (NowMs() - start) / 1000.0;

    // The chain works in place, so the file written holds the processed PCM; it is written after
    // the timing ends.
    if (!options.output.empty()) WriteWaveFile(options.output, audio);
    const double duration = double(audio.Frames()) / audio.Format.SampleRate;
    std::printf("{\"frames\":%zu,\"seconds\":%.3f,\"realtime_factor\":%.1f}\n", audio.Frames(), seconds,
                seconds > 0 ? duration / seconds : 0.0);
    return 0;
}
