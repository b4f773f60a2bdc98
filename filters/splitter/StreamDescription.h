#pragma once
// What the splitter tells about one stream of the medium, taken once when the medium is opened
// (the demuxer may touch its streams while reading, so the interfaces never look at them later).
#include "filters/splitter/StreamChoice.h"
#include "platform/dshow/MediaType.h"

#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

struct StreamRecord {
    int index = -1;
    StreamFacts facts;
    AM_MEDIA_TYPE mediaType;
    std::string displayName;
    std::string title;      // the "title" tag
    std::string codecId;    // "h264"
    std::string codecName;  // "H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10"
};

// The display name listed by stream selection: "<label> [<language>] (<codec details>)", where
// the label is the title, else the language's English name, else "Track <n>" (n = file index + 1);
// the bracket is left out for an unknown language. Details: the codec name, then "<w>x<h>" for
// video or "<n> ch" for audio. Examples: "Русский [rus] (aac, 2 ch)", "English [eng] (subrip)",
// "Track 1 (h264, 1280x720)".
StreamRecord DescribeStream(const AVStream& stream, bool playable);

// What a stream's pin asks for its buffers first: for video one byte a pixel of the declared size,
// room for a key frame, within 1 to 32 MiB (a larger packet gets buffers of its own); fixed sizes
// for audio and subtitles.
int32_t InitialBufferSize(const StreamFacts& facts);
