/*
 * Chooses the stream each output pin starts with. Every choice goes through Candidates, which
 * keeps, in file order, the playable streams of one kind that pass a filter. PreferredCandidates
 * narrows these by preferred language, then by flag, then takes all of them. Video takes the
 * default-flagged stream or else the largest picture, audio may rank its candidates by channels
 * and bit rate, and subtitles take the first candidate.
 */
#include "filters/splitter/StreamChoice.h"

#include "filters/splitter/LanguageNames.h"

#include <functional>

namespace {

using Filter = std::function<bool(const StreamFacts&)>;

std::vector<int> Candidates(const std::vector<StreamFacts>& streams, AVMediaType type, const Filter& filter)
{
    std::vector<int> found;
    for (int i = 0; i < int(streams.size()); ++i)
        if (streams[i].playable && streams[i].type == type && filter(streams[i])) found.push_back(i);
    return found;
}

bool BetterAudio(const StreamFacts& a, const StreamFacts& b)
{
    // Channels decide first, and bit rate only between equal channel counts: 6 channels at 384
    // kb/s beat 2 channels at 640 kb/s.
    if (a.channels != b.channels) return a.channels > b.channels;
    return a.bitRate > b.bitRate;
}

int PickAudio(const std::vector<StreamFacts>& streams, const std::vector<int>& candidates, bool highQuality)
{
    if (candidates.empty()) return -1;
    int chosen = candidates.front();
    // Only a strictly better stream replaces the chosen one, so among equals the earliest
    // candidate stays.
    if (highQuality)
        for (int index : candidates)
            if (BetterAudio(streams[index], streams[chosen])) chosen = index;
    return chosen;
}

// The first candidate group that is not empty: by language in order of preference, then flagged, then all.
std::vector<int> PreferredCandidates(const std::vector<StreamFacts>& streams, AVMediaType type,
                                     const std::vector<std::string>& languages, const Filter& flagged)
{
    for (const std::string& language : languages) {
        auto found =
            Candidates(streams, type, [&](const StreamFacts& s) { return SameLanguage(s.language, language); });
        // An earlier language in the list wins even when a later one has better streams.
        if (!found.empty()) return found;
    }
    auto found = Candidates(streams, type, flagged);
    if (!found.empty()) return found;
    return Candidates(streams, type, [](const StreamFacts&) { return true; });
}

}  // namespace

int ChooseVideoStream(const std::vector<StreamFacts>& streams)
{
    const auto flagged = Candidates(streams, AVMEDIA_TYPE_VIDEO, [](const StreamFacts& s) { return s.isDefault; });
    // The first flagged stream wins whatever its size.
    if (!flagged.empty()) return flagged.front();
    const auto all = Candidates(streams, AVMEDIA_TYPE_VIDEO, [](const StreamFacts&) { return true; });
    int chosen = -1;
    for (int index : all)
        if (chosen < 0 || streams[index].pixels > streams[chosen].pixels) chosen = index;
    return chosen;
}

int ChooseAudioStream(const std::vector<StreamFacts>& streams, const StreamPreferences& preferences)
{
    const auto candidates = PreferredCandidates(streams, AVMEDIA_TYPE_AUDIO, preferences.audioLanguages,
                                                [](const StreamFacts& s) { return s.isDefault; });
    return PickAudio(streams, candidates, preferences.preferHighQualityAudio);
}

int ChooseSubtitleStream(const std::vector<StreamFacts>& streams, const StreamPreferences& preferences)
{
    if (!preferences.subtitlesWanted) return -1;
    const auto& languages =
        preferences.subtitleLanguages.empty() ? preferences.audioLanguages : preferences.subtitleLanguages;
    const auto candidates = PreferredCandidates(streams, AVMEDIA_TYPE_SUBTITLE, languages,
                                                [](const StreamFacts& s) { return s.isDefault || s.forced; });
    // Subtitles are not ranked: the first candidate in file order is taken.
    return candidates.empty() ? -1 : candidates.front();
}
