/*
 * Each method builds one translated text from a named template and hands it to the show_ callback
 * given at construction, which decides how it appears; nothing is kept between calls. Loop times
 * go through the engine's position-to-time conversion and TimeText.
 */
#include "ui/main/OnScreenMessages.h"

#include "engine/DSPlayer.h"
#include "ui/main/AbLoop.h"
#include "ui/main/TimeText.h"
#include "ui/translations/Translations.h"

namespace {

QString At(int32_t ms) { return TimeText(TDSPlayer::PosToTime(ms)); }

}  // namespace

void OnScreenMessages::Speed(double rate) { show_(NamedText("strOsdSpeed").arg(rate, 0, 'f', 2)); }

void OnScreenMessages::Volume(int percent) { show_(NamedText("strOsdVolume").arg(percent)); }

void OnScreenMessages::Mute(bool on) { show_(NamedText(on ? "strOsdMuted" : "strOsdUnmuted")); }

void OnScreenMessages::Loop(const AbLoop& loop)
{
    switch (loop.Current()) {
    case AbLoop::State::Off: show_(NamedText("strOsdLoopOff")); break;
    // In the AOnly state only A is read; Looping reads both A and B.
    case AbLoop::State::AOnly: show_(NamedText("strOsdLoopA").arg(At(*loop.A()))); break;
    case AbLoop::State::Looping: show_(NamedText("strOsdLoopAB").arg(At(*loop.A()), At(*loop.B()))); break;
    }
}

void OnScreenMessages::Track(const TDSPlayer& player, int32_t index)
{
    // A negative index is the subtitles-off choice; any other index goes to the stream table
    // unchecked, so callers pass a valid entry.
    if (index < 0) return show_(NamedText("strOsdSubtitlesOff"));
    const TStreamInfo& stream = player.Streams[size_t(index)];
    // Any stream neither in the video nor the audio group is named as a subtitle track.
    const char* kind = stream.mtype == kVideoGroup   ? "strOsdVideoTrack"
                       : stream.mtype == kAudioGroup ? "strOsdAudioTrack"
                                                     : "strOsdSubtitleTrack";
    show_(NamedText(kind).arg(QString::fromStdString(stream.name)));
}
