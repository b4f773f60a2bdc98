/*
 * Builds and tears down a source, decoder and sink chain for one fixture stream. Build comes
 * first: it takes the decoder, opens the fixture and joins the source to the decoder's input.
 * ConnectOutput then joins the decoder to the sink, and Pause starts the three from the sink
 * upstream. The destructor stops all three and disconnects both decoder pins from each side.
 */
#include "DecoderChain.h"

#include <gtest/gtest.h>

std::string FixturePath(const std::string& name)
{
    const char* folder = std::getenv("ORBISK_FIXTURES");
    // Without ORBISK_FIXTURES set, "a.mp4" resolves to "./a.mp4" in the working directory.
    return std::string(folder ? folder : ".") + "/" + name;
}

IPin* DecoderChain::DecoderPin(const char* id) const
{
    ComPtr<IPin> pin;
    decoder->FindPin(id, pin.Put());
    return pin.Get();  // the filter keeps it alive
}

void DecoderChain::Build(const std::string& fixture, AVMediaType kind, ComPtr<IBaseFilter> decoderFilter,
                         FrameSink::TypeRule sinkAccepts)
{
    decoder = std::move(decoderFilter);
    ASSERT_TRUE(decoder);
    source = MakeCom<PacketSource>(FixturePath(fixture), kind);
    ASSERT_TRUE(source->Opened()) << fixture;
    sink = MakeCom<FrameSink>(std::move(sinkAccepts));
    ASSERT_EQ(source->Pin()->Connect(DecoderPin("In"), nullptr), S_OK);
}

HRESULT DecoderChain::ConnectOutput() { return DecoderPin("Out")->Connect(sink->Pin(), nullptr); }

void DecoderChain::Pause()
{
    ASSERT_EQ(sink->Pause(), S_OK);
    ASSERT_EQ(decoder->Pause(), S_OK);
    ASSERT_EQ(source->Pause(), S_OK);
}

void DecoderChain::Stop()
{
    if (source) source->Stop();
    if (decoder) decoder->Stop();
    if (sink) sink->Stop();
}

void DecoderChain::DecodeAll()
{
    source->Push();
    source->EndOfStream();
}

DecoderChain::~DecoderChain()
{
    Stop();
    if (!decoder) return;
    for (IPin* pin : {DecoderPin("In"), DecoderPin("Out")}) {
        ComPtr<IPin> peer;
        if (pin->ConnectedTo(peer.Put()) == S_OK) peer->Disconnect();
        pin->Disconnect();
    }
}
