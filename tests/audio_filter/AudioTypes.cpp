/*
 * Builds the media types and sample buffers that the audio filter tests feed in. A format
 * description becomes an audio media type whose wave header is derived from channel count, rate
 * and bit depth, and the extensible layout is used only when the tag asks for it. Input and output
 * samples come from one committed allocator: bytes and time stamps go into the input, and the
 * output's valid bytes are copied back out. Noise comes from a seeded linear congruential
 * generator, so a given seed always yields the same bytes.
 */
#include "tests/audio_filter/AudioTypes.h"

#include <cstring>

AM_MEDIA_TYPE AudioType(const AudioFormat& f)
{
    AM_MEDIA_TYPE type;
    type.majortype = MEDIATYPE_Audio;
    type.subtype = f.subtype;
    WAVEFORMATEXTENSIBLE wave{};
    wave.Format.wFormatTag = f.tag;
    wave.Format.nChannels = f.channels;
    wave.Format.nSamplesPerSec = f.rate;
    // Block align is the bytes per frame. For example, 2 channels of 16 bits give 4, so 44100 Hz
    // gives 176400 bytes per second.
    wave.Format.nBlockAlign = uint16_t(f.channels * f.bits / 8);
    wave.Format.nAvgBytesPerSec = f.rate * wave.Format.nBlockAlign;
    wave.Format.wBitsPerSample = f.bits;
    if (f.tag == WAVE_FORMAT_EXTENSIBLE) {
        // cbSize counts the bytes that follow WAVEFORMATEX, so the extensible fields are declared
        // and the whole structure is stored.
        wave.Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
        wave.wValidBitsPerSample = f.bits;
        wave.SubFormat = f.extensibleSubFormat;
        type.SetFormat(FORMAT_WaveFormatEx, wave);
    } else {
        // Otherwise only the base header is stored, and cbSize stays 0 from the
        // value-initialisation above.
        type.SetFormat(FORMAT_WaveFormatEx, wave.Format);
    }
    return type;
}

SamplePair::SamplePair()
{
    ALLOCATOR_PROPERTIES request, actual;
    // Two buffers, one each for in and out. Commit has to come before the GetBuffer calls.
    request.cBuffers = 2;
    request.cbBuffer = kBufferSize;
    allocator_->SetProperties(&request, &actual);
    allocator_->Commit();
    allocator_->GetBuffer(in.Put(), nullptr, nullptr, 0);
    allocator_->GetBuffer(out.Put(), nullptr, nullptr, 0);
}

void SamplePair::Load(const std::vector<uint8_t>& data, REFERENCE_TIME start, REFERENCE_TIME stop)
{
    uint8_t* buffer = nullptr;
    in->GetPointer(&buffer);
    std::memcpy(buffer, data.data(), data.size());
    // The valid length and the time stamps say how much of the buffer holds data and where it sits
    // in time.
    in->SetActualDataLength(int32_t(data.size()));
    in->SetTime(&start, &stop);
}

std::vector<uint8_t> SamplePair::Output() const
{
    uint8_t* buffer = nullptr;
    out->GetPointer(&buffer);
    // Only the first GetActualDataLength bytes are copied, not the whole buffer.
    return {buffer, buffer + out->GetActualDataLength()};
}

std::vector<uint8_t> NoiseBytes(size_t count, uint32_t seed)
{
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        // A linear congruential step modulo 2^32 through unsigned wraparound. The top byte is kept
        // because the low bits of such a generator repeat with short periods.
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    return bytes;
}
