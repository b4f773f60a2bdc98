#pragma once
// Which stream of each kind an output pin carries when a medium is opened.
#include <string>
#include <vector>

extern "C" {
#include <libavutil/avutil.h>
}

// What the choice looks at in a stream; `playable` false keeps a stream out of every choice.
struct StreamFacts {
    AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
    bool playable = false;
    std::string language;  // ISO 639 code, "und" when unknown
    bool isDefault = false;
    bool forced = false;
    int64_t pixels = 0;  // width x height; 0 when either is unknown or not positive
    int channels = 0;
    int64_t bitRate = 0;
};

struct StreamPreferences {
    std::vector<std::string> audioLanguages;     // most preferred first
    std::vector<std::string> subtitleLanguages;  // empty: the audio languages
    bool subtitlesWanted = true;
    bool preferHighQualityAudio = false;  // more channels, then higher bit rate, among equals
};

// The index of the chosen stream, -1 when there is none of that kind.
// Video: the default-flagged stream, else the largest picture, else the first.
int ChooseVideoStream(const std::vector<StreamFacts>& streams);
// Audio: the first stream in the first preferred language that has one, else a default-flagged
// stream, else any; the high-quality preference picks the best of those candidates instead of the first.
int ChooseAudioStream(const std::vector<StreamFacts>& streams, const StreamPreferences& preferences);
// Subtitles: none when not wanted; else by preferred language, then default or forced flag, then the first.
int ChooseSubtitleStream(const std::vector<StreamFacts>& streams, const StreamPreferences& preferences);
