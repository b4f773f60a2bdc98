/*
 * Maps the subtitle loader's English error texts to translated ones through a fixed table, and
 * builds the whole line from a translated template holding the file name and the reason.
 */
#include "ui/main/SubtitleFailure.h"

#include "ui/translations/Translations.h"
#include "video/subtitles/SubtitleErrors.h"

namespace {

struct Reason {
    const char* english;
    const char* textId;
};

// Matching compares string content: a reason equal to one of these English texts takes the
// translated text named beside it.
constexpr Reason kReasons[] = {
    {subtitle_errors::kNoSuchFile, "strSubtitleNoSuchFile"},
    {subtitle_errors::kCannotRead, "strSubtitleCannotRead"},
    {subtitle_errors::kTooLarge, "strSubtitleTooLarge"},
    {subtitle_errors::kUnknownEncoding, "strSubtitleUnknownEncoding"},
    {subtitle_errors::kInvalidText, "strSubtitleInvalidText"},
    {subtitle_errors::kNotSubtitles, "strSubtitleNotSubtitles"},
    {subtitle_errors::kUnreadableStreams, "strSubtitleUnreadableStreams"},
    {subtitle_errors::kNoSubtitles, "strSubtitleNoSubtitles"},
    {subtitle_errors::kUndecodable, "strSubtitleUndecodable"},
    {subtitle_errors::kNotVobSubIndex, "strSubtitleNotVobSubIndex"},
    {subtitle_errors::kNoVideo, "strSubtitleNoVideo"},
    {subtitle_errors::kTrackTableFull, "strSubtitleTrackTableFull"},
};

}  // namespace

QString SubtitleFailureText(const QString& fileName, const std::string& reason)
{
    // A reason not in the table stays as given, untranslated.
    QString shown = QString::fromStdString(reason);
    for (const Reason& known : kReasons)
        if (reason == known.english) {
            shown = NamedText(known.textId);
            break;
        }
    return NamedText("strSubtitleNotOpened").arg(fileName, shown);
}
