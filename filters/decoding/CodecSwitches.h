#pragma once
// The codecs a decoder may take, switched on and off by index (SetFormatConfiguration). Each
// index names a family of libavcodec codecs; the last index stands for every codec not listed.
#include <cstdint>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/codec_id.h>
}

class CodecSwitches {
public:
    struct Family {
        int32_t index;
        std::vector<AVCodecID> codecs;
    };
    // `count` indices; `others` is the index of everything not in `families`. All start enabled.
    CodecSwitches(int32_t count, int32_t others, std::vector<Family> families);

    int32_t Count() const { return int32_t(enabled_.size()); }
    int32_t IndexOf(AVCodecID codec) const;
    bool IsEnabled(AVCodecID codec) const { return enabled_[size_t(IndexOf(codec))]; }
    // False for an index out of range.
    bool Set(int32_t index, bool enabled);
    bool Get(int32_t index) const;

private:
    std::vector<bool> enabled_;
    int32_t others_;
    std::vector<std::pair<AVCodecID, int32_t>> indexOfCodec_;
};
