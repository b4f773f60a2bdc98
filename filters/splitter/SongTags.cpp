/*
 * Gathers title, artist and album. Each key is taken from the container tags first, then from the
 * first audio stream's tags; a missing artist then falls back to the container's album_artist. The
 * cover is a copy of the first attached picture that has data and lies within the size limit.
 */
#include "filters/splitter/SongTags.h"

#include <string_view>

namespace {

std::string Tag(const AVDictionary* metadata, const char* key)
{
    const AVDictionaryEntry* entry = av_dict_get(metadata, key, nullptr, 0);  // case-insensitive
    // A missing key or a null value gives an empty string, which the caller treats as an absent
    // tag.
    return entry && entry->value ? entry->value : "";
}

}  // namespace

SongTags ReadSongTags(const Demuxer& demuxer)
{
    const AVDictionary* audioTags = nullptr;
    for (int i = 0; i < demuxer.StreamCount(); ++i)
        if (demuxer.Stream(i).codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            audioTags = demuxer.Stream(i).metadata;
            break;
        }
    SongTags song;
    for (const char* key : {"title", "artist", "album"}) {
        std::string value = Tag(demuxer.Metadata(), key);
        if (value.empty()) value = Tag(audioTags, key);
        if (value.empty() && std::string_view(key) == "artist") value = Tag(demuxer.Metadata(), "album_artist");
        if (!value.empty()) song.tags[key] = std::move(value);
    }
    for (int i = 0; i < demuxer.StreamCount(); ++i) {
        const AVStream& stream = demuxer.Stream(i);
        const AVPacket& picture = stream.attached_pic;
        if (!(stream.disposition & AV_DISPOSITION_ATTACHED_PIC) || !picture.data || picture.size <= 0) continue;
        // An oversized picture is skipped, and the search goes on through the later streams.
        if (size_t(picture.size) > SongTags::kMaxCoverBytes) continue;
        song.cover.assign(picture.data, picture.data + picture.size);
        break;
    }
    return song;
}
