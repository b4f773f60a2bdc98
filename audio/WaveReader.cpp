/*
 * Parses a RIFF/WAVE image held in memory into a format and its sample bytes. ReadWaveFile loads
 * the whole file and passes it to ParseWave, which runs a TWaveParser. The parser checks the RIFF
 * header, walks the chunk list, parses the format chunk, checks any sampler chunk and keeps a span
 * over the data chunk. Only at the end does Parse require both chunks and copy the data, trimmed
 * to whole frames. The mode decides whether a data chunk may come before the format chunk or run
 * past the end of the file.
 */
#include "audio/WaveReader.h"

#include "audio/WaveError.h"
#include "audio/WaveLayout.h"
#include "audio/dspSampleBytes.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>

namespace {

[[noreturn]] void Fail(TWaveErrorKind kind, const std::string& message) { throw TWaveError(kind, message); }

[[noreturn]] void Malformed(const std::string& message) { Fail(TWaveErrorKind::Malformed, message); }

// Bytes are taken lowest first, the order they lie in the file, and any non-printable byte shows
// as '?', so any chunk id can be quoted in a message.
std::string ChunkName(uint32_t id)
{
    std::string name;
    for (int shift = 0; shift < 32; shift += 8) {
        const char c = char((id >> shift) & 0xFF);
        name += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return name;
}

// The extension that follows the base fields; PCM files may carry any bytes there, which mean
// nothing, while every other tag must say how long its extension is.
std::span<const uint8_t> FormatExtension(std::span<const uint8_t> chunk, uint16_t tag)
{
    // A chunk of exactly 16 bytes carries no extension size, so a non-PCM tag with bare base
    // fields also gets an empty extension.
    if (tag == WAVE_FORMAT_PCM || chunk.size() == kFormatBaseBytes) return {};
    if (chunk.size() < kFormatWithSizeBytes) Malformed("format chunk ends inside its extension size");
    const uint16_t extension = LoadSample<uint16_t>(chunk.data() + kFormatBaseBytes);
    // The chunk is at least 18 bytes here, so subtracting from its size cannot wrap.
    if (extension > chunk.size() - kFormatWithSizeBytes) Malformed("format extension runs past its chunk");
    return chunk.subspan(kFormatWithSizeBytes, extension);
}

TWaveFormat ParseFormat(std::span<const uint8_t> chunk)
{
    if (chunk.size() < kFormatBaseBytes) Malformed("format chunk shorter than 16 bytes");
    WAVEFORMATEX base{};
    // Only the 16 base bytes are copied; cbSize stays zero because the extension is read
    // separately.
    std::copy_n(chunk.data(), kFormatBaseBytes, reinterpret_cast<uint8_t*>(&base));
    const std::span<const uint8_t> extension = FormatExtension(chunk, base.wFormatTag);

    TWaveFormat format;
    format.Channels = base.nChannels;
    format.SampleRate = base.nSamplesPerSec;
    // ValidBits starts as the container width and is narrowed only by a non-zero extensible value.
    format.ValidBits = base.wBitsPerSample;
    bool isFloat = false;
    switch (base.wFormatTag) {
    case WAVE_FORMAT_PCM: break;
    case WAVE_FORMAT_IEEE_FLOAT: isFloat = true; break;
    case WAVE_FORMAT_EXTENSIBLE: {
        if (extension.size() < kExtensibleExtensionBytes) Malformed("extensible format without its 22-byte extension");
        WAVEFORMATEXTENSIBLE full{};
        // The 22 extension bytes land directly after the base fields inside the full structure,
        // where wValidBitsPerSample, dwChannelMask and SubFormat lie.
        std::copy_n(extension.data(), kExtensibleExtensionBytes,
                    reinterpret_cast<uint8_t*>(&full) + sizeof(WAVEFORMATEX));
        if (full.SubFormat == KSDATAFORMAT_SUBTYPE_IEEE_FLOAT) isFloat = true;
        else if (full.SubFormat != KSDATAFORMAT_SUBTYPE_PCM)
            Fail(TWaveErrorKind::Unsupported, "extensible sub-format " + full.SubFormat.ToString());
        format.Extensible = true;
        format.ChannelMask = full.dwChannelMask;
        if (full.wValidBitsPerSample) format.ValidBits = full.wValidBitsPerSample;
        break;
    }
    default: {
        // Eight bytes hold "0x", four hex digits of the 16-bit tag and the terminator.
        char tag[8];
        std::snprintf(tag, sizeof tag, "0x%04X", unsigned(base.wFormatTag));
        Fail(TWaveErrorKind::Unsupported, std::string("format tag ") + tag);
    }
    }
    if (format.Channels == 0) Malformed("no channels");
    if (format.SampleRate == 0) Malformed("sampling rate 0");
    // The sample format comes from the container width, not ValidBits, so 24 valid bits in 32-bit
    // containers gives a 32-bit format.
    format.Sample = SampleFormatOf(base.wBitsPerSample, isFloat);
    if (format.Sample == TDCSampleFormat::Unsupported)
        Fail(TWaveErrorKind::Unsupported,
             std::to_string(base.wBitsPerSample) + (isFloat ? "-bit float" : "-bit integer") + " samples");
    if (format.ValidBits > format.ContainerBits()) Malformed("more valid bits than the sample holds");
    // For example, two channels of 16-bit samples must declare a block alignment of 4.
    if (base.nBlockAlign != format.BytesPerFrame())
        Malformed("block alignment does not match channels and sample size");
    return format;
}

// The fixed fields of a sampler chunk, then its loops, then the sampler's own bytes.
void CheckSampler(std::span<const uint8_t> chunk)
{
    constexpr size_t kFixedBytes = 36, kLoopBytes = 24, kLoopCountAt = 28, kExtraBytesAt = 32;
    if (chunk.size() < kFixedBytes) Malformed("sampler chunk shorter than 36 bytes");
    // Widened to 64 bits so that a loop count near 2^32 times 24 cannot wrap around and pass the
    // check.
    const uint64_t loops = LoadSample<uint32_t>(chunk.data() + kLoopCountAt);
    const uint64_t extra = LoadSample<uint32_t>(chunk.data() + kExtraBytesAt);
    if (kFixedBytes + loops * kLoopBytes + extra > chunk.size())
        Malformed("sampler chunk shorter than its loops and data");
}

class TWaveParser {
public:
    TWaveParser(std::span<const uint8_t> file, TWaveReadMode mode) : file_(file), mode_(mode) {}

    TWaveAudio Parse()
    {
        WalkChunks(RiffEnd());
        if (!format_) Malformed("no format chunk");
        if (!data_) Malformed("no data chunk");
        TWaveAudio audio{*format_, {}};
        // A trailing partial frame is dropped: 10 bytes of 4-byte stereo 16-bit frames keeps 8.
        // The frame size is non-zero because ParseFormat rejects zero channels and unsupported
        // samples.
        const size_t wholeFrames = data_->size() - data_->size() % format_->BytesPerFrame();
        audio.Samples.assign(data_->begin(), data_->begin() + wholeFrames);
        return audio;
    }

private:
    // Where the chunk list ends: the RIFF chunk's own end, unless the file stops sooner.
    size_t RiffEnd() const
    {
        if (file_.size() < kRiffHeaderBytes) Malformed("shorter than a RIFF header");
        if (LoadSample<uint32_t>(file_.data()) != kRiffChunkId) Malformed("not a RIFF file");
        if (LoadSample<uint32_t>(file_.data() + 8) != kWaveFormId) Malformed("not a WAVE file");
        // The declared size counts from after the size field, so the 8 header bytes are added
        // back. Clamping to the file size covers a RIFF size larger than the file.
        const uint64_t declared = uint64_t(LoadSample<uint32_t>(file_.data() + 4)) + kChunkHeaderBytes;
        return size_t(std::min<uint64_t>(declared, file_.size()));
    }

    void WalkChunks(size_t end)
    {
        size_t at = kRiffHeaderBytes;
        // Stops when fewer than eight bytes remain, so a trailing fragment too short for a chunk
        // header is ignored.
        while (at < end && end - at >= kChunkHeaderBytes) {
            const uint32_t id = LoadSample<uint32_t>(file_.data() + at);
            const size_t size = LoadSample<uint32_t>(file_.data() + at + 4);
            const size_t body = at + kChunkHeaderBytes;
            // The data chunk is not checked against the RIFF end; TakeData bounds it by the file
            // instead.
            if (id == kDataChunkId) {
                TakeData(body, size);
            } else {
                if (size > end - body) Malformed("chunk '" + ChunkName(id) + "' runs past the end of the file");
                TakeChunk(id, file_.subspan(body, size));
            }
            // Chunk bodies are padded to even length, so a 7-byte chunk moves the cursor on by 16
            // (8 header, 7 body, 1 pad).
            at = body + size + (size & 1);
        }
    }

    void TakeChunk(uint32_t id, std::span<const uint8_t> chunk)
    {
        if (id == kFormatChunkId) {
            if (format_) Malformed("two format chunks");
            format_ = ParseFormat(chunk);
        } else if (id == kSamplerChunkId) {
            CheckSampler(chunk);
        }
    }

    // The data chunk is bounded by the file rather than the RIFF size, which recorders that stop
    // early leave stale.
    void TakeData(size_t body, size_t size)
    {
        if (data_) Malformed("two data chunks");
        const bool strict = mode_ == TWaveReadMode::Strict;
        if (strict && !format_) Malformed("data chunk before the format chunk");
        // body is at most end, which is at most the file size, so this subtraction cannot wrap.
        const size_t available = file_.size() - body;
        if (strict && size > available) Malformed("data chunk runs past the end of the file");
        // In tolerant mode a short chunk keeps only the bytes that exist: a declared 1000 with 600
        // left gives 600.
        data_ = file_.subspan(body, std::min(size, available));
    }

    std::span<const uint8_t> file_;
    TWaveReadMode mode_;
    std::optional<TWaveFormat> format_;
    std::optional<std::span<const uint8_t>> data_;
};

}  // namespace

TWaveAudio ParseWave(std::span<const uint8_t> file, TWaveReadMode mode) { return TWaveParser(file, mode).Parse(); }

TWaveAudio ReadWaveFile(const std::string& path, TWaveReadMode mode)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) Fail(TWaveErrorKind::Io, "cannot open " + path);
    // The stream opens positioned at the end, so tellg yields the file size before seeking back to
    // read it whole.
    std::vector<uint8_t> file(size_t(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(file.data()), std::streamsize(file.size())))
        Fail(TWaveErrorKind::Io, "cannot read " + path);
    return ParseWave(file, mode);
}
