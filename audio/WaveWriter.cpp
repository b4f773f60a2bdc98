/*
 * Writes a TWaveAudio to disk as a RIFF/WAVE file. FormatBlock turns the format into a
 * WAVEFORMATEXTENSIBLE. Header then serializes, through TChunkBytes, the RIFF header, the format
 * chunk cut to the length its tag needs, a fact chunk for non-PCM tags and the data chunk header.
 * WriteWaveFile checks the audio, writes the header and samples and adds a pad byte for an odd
 * data length; its input checks and the size limit throw before the file is opened or truncated.
 */
#include "audio/WaveWriter.h"

#include "audio/WaveError.h"
#include "audio/WaveLayout.h"
#include "audio/dspSampleBytes.h"

#include <fstream>
#include <limits>
#include <vector>

namespace {

class TChunkBytes {
public:
    // Grows the vector by the value's size first, then stores the value into the new tail.
    template <class T>
    void Put(T value)
    {
        bytes_.resize(bytes_.size() + sizeof value);
        StoreSample(bytes_.data() + bytes_.size() - sizeof value, value);
    }

    void PutRaw(const void* data, size_t size)
    {
        const auto* first = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), first, first + size);
    }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

uint16_t FormatTag(const TWaveFormat& format)
{
    // Extensible takes precedence over the sample type; otherwise Float32 selects the IEEE float
    // tag.
    if (format.Extensible) return WAVE_FORMAT_EXTENSIBLE;
    return format.Sample == TDCSampleFormat::Float32 ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;
}

WAVEFORMATEXTENSIBLE FormatBlock(const TWaveFormat& format)
{
    WAVEFORMATEXTENSIBLE block{};
    block.Format.wFormatTag = FormatTag(format);
    block.Format.nChannels = format.Channels;
    block.Format.nSamplesPerSec = format.SampleRate;
    // For example, 44100 Hz stereo 16-bit gives 44100 × 4 = 176400 bytes a second.
    block.Format.nAvgBytesPerSec = format.SampleRate * format.BytesPerFrame();
    block.Format.nBlockAlign = uint16_t(format.BytesPerFrame());
    block.Format.wBitsPerSample = format.ContainerBits();
    // cbSize is 22 for extensible and 0 otherwise, so a plain float tag's 18-byte chunk records an
    // empty extension.
    block.Format.cbSize = format.Extensible ? kExtensibleExtensionBytes : 0;
    block.wValidBitsPerSample = format.ValidBits;
    block.dwChannelMask = format.ChannelMask;
    block.SubFormat =
        format.Sample == TDCSampleFormat::Float32 ? KSDATAFORMAT_SUBTYPE_IEEE_FLOAT : KSDATAFORMAT_SUBTYPE_PCM;
    return block;
}

// Everything before the sample bytes: RIFF header, format chunk, the frame count that every
// format but plain PCM records in a fact chunk, and the data chunk's header.
std::vector<uint8_t> Header(const TWaveFormat& format, uint64_t dataBytes)
{
    const WAVEFORMATEXTENSIBLE block = FormatBlock(format);
    // PCM writes the 16 base bytes, a plain float tag 18 including cbSize, and extensible the
    // whole structure.
    const uint32_t formatBytes = format.Extensible                            ? sizeof block
                                 : block.Format.wFormatTag == WAVE_FORMAT_PCM ? kFormatBaseBytes
                                                                              : kFormatWithSizeBytes;
    const bool withFact = block.Format.wFormatTag != WAVE_FORMAT_PCM;
    // The sum covers everything after the RIFF size field except the four-byte WAVE id, which the
    // 4 adds below. A pad byte is counted for odd data.
    const uint64_t chunks = kChunkHeaderBytes + formatBytes + (withFact ? kChunkHeaderBytes + 4 : 0) +
                            kChunkHeaderBytes + dataBytes + (dataBytes & 1);
    // Checked in 64 bits, so audio too long for the 32-bit RIFF size fails instead of wrapping.
    // Because dataBytes is smaller than this total, its later uint32_t cast is exact as well.
    if (4 + chunks > std::numeric_limits<uint32_t>::max())
        throw TWaveError(TWaveErrorKind::Unsupported, "audio too long for a WAVE file");

    TChunkBytes header;
    header.Put(kRiffChunkId);
    header.Put(uint32_t(4 + chunks));
    header.Put(kWaveFormId);
    header.Put(kFormatChunkId);
    header.Put(formatBytes);
    // Copies only the leading formatBytes of the block, which is how the shorter tags drop the
    // extension fields.
    header.PutRaw(&block, formatBytes);
    if (withFact) {
        header.Put(kFactChunkId);
        header.Put(uint32_t(4));
        // The frame count, e.g. 8000 bytes of 4-byte frames gives 2000.
        header.Put(uint32_t(dataBytes / format.BytesPerFrame()));
    }
    header.Put(kDataChunkId);
    // The data size excludes the pad byte, which belongs to the chunk padding, not the samples.
    header.Put(uint32_t(dataBytes));
    return header.Bytes();
}

}  // namespace

void WriteWaveFile(const std::string& path, const TWaveAudio& audio)
{
    const TWaveFormat& format = audio.Format;
    if (format.Sample == TDCSampleFormat::Unsupported || format.Channels == 0)
        throw TWaveError(TWaveErrorKind::Unsupported, "no sample format to write");
    // Partial frames are rejected here, whereas the reader trims them.
    if (audio.Samples.size() % format.BytesPerFrame())
        throw TWaveError(TWaveErrorKind::Malformed, "samples end inside a frame");
    const std::vector<uint8_t> header = Header(format, audio.Samples.size());

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    out.write(reinterpret_cast<const char*>(audio.Samples.data()), std::streamsize(audio.Samples.size()));
    // The pad byte keeps the chunk list even-aligned; the RIFF size written above already counts
    // it.
    if (audio.Samples.size() & 1) out.put('\0');
    out.close();
    // Checked after close, so a failure while flushing is reported too; a failed open leaves the
    // stream failed and also ends here.
    if (!out) throw TWaveError(TWaveErrorKind::Io, "cannot write " + path);
}
