#pragma once
// What a medium says about itself for the listener: its tags and its cover picture.
#include "filters/splitter/Demuxer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SongTags {
    // A cover larger than this is no cover but a damaged or hostile file: it is left out.
    static constexpr size_t kMaxCoverBytes = 16u << 20;

    std::map<std::string, std::string> tags;  // "title", "artist", "album"
    std::vector<uint8_t> cover;               // the attached picture as stored; empty when none
};

// The container's tags, else those of the first audio stream (Ogg keeps them there), and the
// first attached picture.
SongTags ReadSongTags(const Demuxer& demuxer);
