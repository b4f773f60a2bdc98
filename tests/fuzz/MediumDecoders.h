#pragma once
// The decoders' half of the medium harness: the video and the audio decoder of each stream, fed
// the splitter's packets. Apart from the splitter's headers, which name their own PacketPtr.
extern "C" {
#include <libavcodec/codec_par.h>
}

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

class MediumDecoders {
public:
    MediumDecoders();
    ~MediumDecoders();

    // A stream of the medium; streams other than video and audio are left alone.
    void AddStream(int index, const AVCodecParameters& params);
    // Times in 100 ns, AV_NOPTS_VALUE when unknown.
    void Decode(int stream, const uint8_t* data, size_t size, int64_t pts, int64_t dts, bool keyFrame);
    // End of the medium: every picture still held comes out.
    void Drain();

private:
    struct VideoPath;
    struct AudioPath;
    std::map<int, std::unique_ptr<VideoPath>> videos_;
    std::map<int, std::unique_ptr<AudioPath>> audios_;
};
