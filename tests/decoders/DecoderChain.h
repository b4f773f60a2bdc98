#pragma once
// source -> decoder -> sink, connected and paused, for one stream of a fixture.
#include "FrameSink.h"
#include "PacketSource.h"

#include <cstdlib>
#include <string>

std::string FixturePath(const std::string& name);

struct DecoderChain {
    ComPtr<PacketSource> source;
    ComPtr<IBaseFilter> decoder;
    ComPtr<FrameSink> sink;

    // Connects everything; the decoder's settings must be made before. Failures are test failures.
    void Build(
        const std::string& fixture, AVMediaType kind, ComPtr<IBaseFilter> decoderFilter,
        FrameSink::TypeRule sinkAccepts = [](const AM_MEDIA_TYPE&) { return true; });
    HRESULT ConnectOutput();
    void Pause();
    void Stop();
    // Pushes every packet, then end of stream.
    void DecodeAll();
    IPin* DecoderPin(const char* id) const;

    // Stops and undoes the connections, whose references would otherwise keep the filters alive.
    ~DecoderChain();
};
