#pragma once
// Helpers shared by the equalizer tests: interleaved buffers in every sample format, processing
// in buffers of chosen sizes, and the expected stored form of a reference output.
#include "audio/dspEqualizer.h"
#include "audio/dspSampleFormat.h"
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <vector>

struct StreamFormat {
    int bits;
    bool isFloat;
    const char* name;
};

int BytesOf(const StreamFormat& format);

// An enabled equalizer at the chain's 2048-point size.
ComPtr<TDCEqualizer> MakeEqualizer();

void SetAmplitudes(IDCEqualizer& eq, uint32_t channel, const std::vector<int>& amplitudes);

// Stored sample values (unsigned bytes for 8-bit, integers, or floats) to bytes and back.
std::vector<uint8_t> Encode(const std::vector<double>& stored, const StreamFormat& format);
std::vector<double> Decode(const std::vector<uint8_t>& bytes, const StreamFormat& format);

// The value the equalizer filters for a stored sample, and the stored form of a filtered value.
double EqualizerInput(double stored, const StreamFormat& format);
double EqualizerOutput(double filtered, const StreamFormat& format);

// Processes consecutive buffers of frames[0], frames[1], ... frames, the last size repeating.
void ProcessInBuffers(TDCEqualizer& eq, std::vector<uint8_t>& bytes, const StreamFormat& format, int channels,
                      const std::vector<int>& frames);

// One channel of an interleaved signal, and the reverse.
std::vector<double> ChannelOf(const std::vector<double>& interleaved, int channels, int channel);
void SetChannel(std::vector<double>& interleaved, int channels, int channel, const std::vector<double>& values);
