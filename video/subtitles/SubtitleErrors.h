#pragma once
// Why a subtitle file was refused, in English: the windows show each reason in the user's
// language, looked up by these texts.
#include <string>

// A subtitle file whose reading failed, and why (one of the texts below).
struct SubtitleFileFailure {
    std::string path;
    std::string reason;
};

namespace subtitle_errors {

inline constexpr char kNoSuchFile[] = "no such file";
inline constexpr char kCannotRead[] = "the file cannot be read";
inline constexpr char kTooLarge[] = "the file is too large for subtitles";
inline constexpr char kUnknownEncoding[] = "the text encoding could not be recognised";
inline constexpr char kInvalidText[] = "the text is not valid in its encoding";
inline constexpr char kNotSubtitles[] = "not a subtitle file";
inline constexpr char kUnreadableStreams[] = "the file's streams could not be read";
inline constexpr char kNoSubtitles[] = "the file holds no subtitles";
inline constexpr char kUndecodable[] = "the subtitle format cannot be decoded";
inline constexpr char kNotVobSubIndex[] = "not a VobSub index";
inline constexpr char kNoVideo[] = "no video is open for subtitles";
inline constexpr char kTrackTableFull[] = "the track table is full";

}  // namespace subtitle_errors
