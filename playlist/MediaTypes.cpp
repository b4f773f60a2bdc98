/*
 * Lists the video and audio extensions that count as media, each with a Russian and an English
 * description, and decides from a path's ending alone whether it names a media file. IsMediaFile
 * scans the video table, then the audio table, through one template that takes either array's
 * size; the first matching suffix ends the search. Neither the file's contents nor its existence
 * is checked, so a "notes.mp3" holding text still counts.
 */
#include "playlist/MediaTypes.h"

// The 49 entries fill the bound exactly, and an entry added without raising it fails to compile.
// Entries such as "matroska", "mpegts" or "cavsvideo" are matched only as suffixes like the rest,
// so "x.matroska" counts. Order and repeated descriptions, as for "mkv" and "matroska", change no
// result.
const std::array<MediaType, 49> VideoTypes{{
    {"3gp", "3GP контейнер", "3GP container"},
    {"asf", "ASF видеопоток", "ASF video stream"},
    {"avchd", "AVCHD контейнер", "AVCHD container"},
    {"avci", "AVCI контейнер", "AVCI container"},
    {"avcs", "AVCS контейнер", "AVCS container"},
    {"avi", "AVI контейнер", "AVI container"},
    {"avs", "AVS", "AVS"},
    {"bink", "Bink video", "Bink video"},
    {"cavsvideo", "Видеостандарт Китая", "Chinese AVS video"},
    {"divx", "Divx видеозапись", "DivX video"},
    {"dv", "DV видеозапись", "DV video"},
    {"flv", "Flash видео", "Flash video"},
    {"gif", "Animated GIF", "Animated GIF"},
    {"hdv", "HDV видео", "HDV video"},
    {"heic", "HEVC видео", "HEVC video"},
    {"heics", "HEICS контейнер", "HEICS container"},
    {"heif", "HEVC видео", "HEVC video"},
    {"heifs", "HEIFS контейнер", "HEIFS container"},
    {"hevc", "HEVC видео", "HEVC video"},
    {"matroska", "Matroska видео", "Matroska video"},
    {"m1v", "Mpeg1 видео", "MPEG-1 video"},
    {"m2v", "Mpeg2 видео", "MPEG-2 video"},
    {"m2ts", "Mpeg2 поток", "MPEG-2 stream"},
    {"m4v", "Mpeg4 видео", "MPEG-4 video"},
    {"mkv", "Matroska видео", "Matroska video"},
    {"mod", "Видео с камеры", "Camcorder video"},
    {"mov", "MPEG4/QuickTime видео", "MPEG-4/QuickTime video"},
    {"mp4", "MPEG4/QuickTime видео", "MPEG-4/QuickTime video"},
    {"mpg", "MPEG2 видеопоток", "MPEG-2 video stream"},
    {"mpeg", "MPEG2 видеопоток", "MPEG-2 video stream"},
    {"mpegts", "MPEG2 TS видеопоток", "MPEG-2 TS video stream"},
    {"mpeg-ts", "MPEG2 TS видеопоток", "MPEG-2 TS video stream"},
    {"mts", "MPEG4 TS видеопоток", "MPEG-4 TS video stream"},
    {"rm", "Real media", "Real media"},
    {"str", "PlayStation video", "PlayStation video"},
    {"ts", "MPEG2\\4 TS видеопоток", "MPEG-2/4 TS video stream"},
    {"tp", "MPEG2\\4 TS видеопоток", "MPEG-2/4 TS video stream"},
    {"vcr", "Запись видео", "Video recording"},
    {"vob", "MPEG2 DVD видеопоток", "MPEG-2 DVD video stream"},
    {"wmv", "Windows Media Video", "Windows Media Video"},
    {"webm", "WEBM видео", "WebM video"},
    {"xmv", "Windows Media X", "Windows Media X"},
    {"ogv", "OGG видео", "Ogg video"},
    {"mk3d", "Matroska 3D видео", "Matroska 3D video"},
    {"3g2", "3GPP2 контейнер", "3GPP2 container"},
    {"f4v", "Flash MP4 видео", "Flash MP4 video"},
    {"m2t", "MPEG2 TS видеопоток", "MPEG-2 TS video stream"},
    {"mxf", "MXF контейнер", "MXF container"},
    {"y4m", "YUV4MPEG видео", "YUV4MPEG video"},
}};

// The 36 audio entries follow the same bound rule. "m3u" is listed here, so IsMediaFile is true
// for an M3U playlist too. "3gpp" and "3ga" sit here while "3gp" is video, but IsMediaFile only
// asks whether either table matches, so which table holds an extension matters only to code
// reading the tables themselves.
const std::array<MediaType, 36> AudioTypes{{
    {"3ga", "3GP контейнер", "3GP container"},
    {"3gpp", "3GP контейнер", "3GP container"},
    {"aac", "ADTS AAC аудиопоток", "ADTS AAC audio stream"},
    {"ac3", "AC-3 аудиопоток", "AC-3 audio stream"},
    {"aiff", "Аудио IFF", "Audio IFF"},
    {"alaw", "PCM аудио A-law", "PCM A-law audio"},
    {"amr", "3GPP AMR аудио", "3GPP AMR audio"},
    {"ape", "Monkeys Audio", "Monkey's Audio"},
    {"awb", "AMR Wide audio", "AMR Wideband audio"},
    {"caf", "Apple CAF аудиоформат", "Apple CAF audio"},
    {"dts", "DTS аудиопоток", "DTS audio stream"},
    {"dtshd", "DTS-HD аудиопоток", "DTS-HD audio stream"},
    {"eac3", "E-AC-3 аудиопоток", "E-AC-3 audio stream"},
    {"flac", "FLAC аудиозапись", "FLAC audio"},
    {"m4a", "M4A аудиозапись", "M4A audio"},
    {"mp3", "MPEG2/3 аудиозапись", "MPEG-2/3 audio"},
    {"mpc", "Musepack", "Musepack"},
    {"mpc8", "Musepack SV8", "Musepack SV8"},
    {"ogg", "OGG Аудио", "Ogg audio"},
    {"ra", "Real audio", "Real audio"},
    {"spx", "Speex audio", "Speex audio"},
    {"tta", "TTA (Trueaudio)", "TTA (True Audio)"},
    {"wav", "Waveform Audio", "Waveform Audio"},
    {"wv", "WavePack аудиозапись", "WavPack audio"},
    {"xa", "PlayStation аудиозапись", "PlayStation audio"},
    {"xwma", "Windows Media X audio", "Windows Media X audio"},
    {"opus", "Opus аудиозапись", "Opus audio"},
    {"oga", "OGG Аудио", "Ogg audio"},
    {"mka", "Matroska аудио", "Matroska audio"},
    {"wma", "Windows Media Audio", "Windows Media Audio"},
    {"m4b", "M4B аудиокнига", "M4B audiobook"},
    {"aif", "Аудио IFF", "Audio IFF"},
    {"aifc", "Аудио IFF-C", "Audio IFF-C"},
    {"mp2", "MPEG1/2 аудиозапись", "MPEG-1/2 audio"},
    {"weba", "WEBM аудио", "WebM audio"},
    {"m3u", "M3U Плейлист", "M3U playlist"},
}};

namespace {

// N comes from the array, so one body serves both tables with no count to keep in step.
template <std::size_t N>
bool EndsWithTypeOf(const QString& path, const std::array<MediaType, N>& types)
{
    for (const MediaType& type : types) {
        // The dot belongs to the suffix, so "clip.mts" does not match "ts" and "navi" does not
        // match "avi". "/films/Movie.MKV" matches "mkv" since case is ignored, "archive.tar.mp4"
        // matches "mp4" since only the ending counts, and a name that is only ".webm" matches too.
        if (path.endsWith(QLatin1Char('.') + QLatin1String(type.Ext), Qt::CaseInsensitive)) return true;
    }
    return false;
}

}  // namespace

// The audio scan runs only when no video ending matched; an empty path matches neither table and
// gives false.
bool IsMediaFile(const QString& path) { return EndsWithTypeOf(path, VideoTypes) || EndsWithTypeOf(path, AudioTypes); }
