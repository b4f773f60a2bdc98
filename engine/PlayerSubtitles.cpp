// The engine's subtitles: the splitter's subtitle streams and the subtitle files beside the
// medium (or dropped on the window) in one table, and which of them the renderer draws.
#include "engine/DSPlayer.h"
#include "video/StreamSwitch.h"
#include "video/subtitles/SideFiles.h"
#include "video/subtitles/SubtitleErrors.h"

#include <filesystem>

namespace {

}  // namespace

void TDSPlayer::OpenSubtitles()
{
    splitterStreams_ = StreamsCount;
    subtitleFiles_.clear();
    subtitleFailures_.clear();
    shownBeforeDrop_.clear();
    if (!subtitleChoice_) return;
    subtitleChoice_->ResetSubtitles();
    if (NOVIDEO) return;  // nothing to draw on
    for (const std::string& path : FindSideSubtitles(FPlayedFile)) AddSubtitleEntry(path);

    int32_t shown = -1;
    if (userSubtitles_ && userSubtitles_->medium == FPlayedFile) {
        if (!userSubtitles_->file.empty()) {
            const auto known = std::find(subtitleFiles_.begin(), subtitleFiles_.end(), userSubtitles_->file);
            if (known != subtitleFiles_.end() || AddSubtitleEntry(userSubtitles_->file))
                shown = splitterStreams_ +
                        int32_t(std::find(subtitleFiles_.begin(), subtitleFiles_.end(), userSubtitles_->file) -
                                subtitleFiles_.begin());
        } else if (userSubtitles_->stream < splitterStreams_) {
            shown = userSubtitles_->stream;
        }
    } else {
        shown = DefaultSubtitleStream();
        if (shown < 0 && !subtitleFiles_.empty()) shown = splitterStreams_;
    }
    // A file that cannot be read leaves the subtitles off (at once, or when its reading fails).
    if (!ShowSubtitles(shown)) ShowSubtitles(-1);
}

int32_t TDSPlayer::DefaultSubtitleStream()
{
    // Each entry's flags are those of its own track: the splitter lists fewer subtitle entries
    // than the medium has tracks when it cannot play some of them.
    const auto tracks = Splt ? Splt.As<ITrackInfo>() : ComPtr<ITrackInfo>();
    const auto streamTracks = Splt ? Splt.As<IStreamTracks>() : ComPtr<IStreamTracks>();
    if (!tracks || !streamTracks) return -1;
    for (int32_t i = 0; i < splitterStreams_; ++i) {
        if (Streams[size_t(i)].mtype != kSubtitleGroup) continue;
        const int32_t track = streamTracks->TrackOfStream(i);
        TrackElement info;
        if (track >= 0 && tracks->GetTrackInfo(uint32_t(track), &info) && info.Type == TRACKTYPE_SUBTITLE &&
            (info.FlagDefault || info.FlagForced))
            return i;
    }
    return -1;
}

bool TDSPlayer::AddSubtitleEntry(const std::string& path)
{
    if (StreamsCount >= kMaxStreams) return false;
    TStreamInfo& entry = Streams[size_t(StreamsCount++)];
    entry = {std::filesystem::path(path).filename().string(), kSubtitleGroup, false};
    subtitleFiles_.push_back(path);
    return true;
}

bool TDSPlayer::ShowSubtitles(int32_t index)
{
    if (!subtitleChoice_) return false;
    if (index >= splitterStreams_) {
        std::string error;
        if (FAILED(subtitleChoice_->ShowSubtitleFile(subtitleFiles_[size_t(index - splitterStreams_)], &error))) {
            ErrorMessage = error;
            return false;
        }
    } else if (index >= 0) {
        gStreamSwitching = true;
        StreamSelect->Enable(index, AMSTREAMSELECTENABLE_ENABLE);
        gStreamSwitching = false;
        subtitleChoice_->ShowSubtitleStream();
    } else {
        subtitleChoice_->ShowNoSubtitles();
    }
    for (int32_t i = 0; i < StreamsCount; ++i)
        if (Streams[size_t(i)].mtype == kSubtitleGroup) Streams[size_t(i)].active = i == index;
    return true;
}

void TDSPlayer::RememberSubtitleChoice()
{
    SubtitleChoice choice{FPlayedFile, {}, -1};
    const int32_t shown = ShownSubtitles();
    if (shown >= splitterStreams_) choice.file = subtitleFiles_[size_t(shown - splitterStreams_)];
    else choice.stream = shown;
    userSubtitles_ = choice;
}

void TDSPlayer::OnSubtitleFilesFailed()
{
    if (!subtitleChoice_) return;
    bool told = false;
    for (SubtitleFileFailure& failure : subtitleChoice_->TakeSubtitleFileFailures()) {
        const auto known = std::find(subtitleFiles_.begin(), subtitleFiles_.end(), failure.path);
        if (known == subtitleFiles_.end()) continue;  // read for an earlier medium
        const int32_t index = splitterStreams_ + int32_t(known - subtitleFiles_.begin());
        // A dropped file that fails changes nothing: what was shown before it comes back, and
        // it leaves the table when nothing was added after it.
        const auto before = shownBeforeDrop_.find(failure.path);
        const int32_t fallback = before == shownBeforeDrop_.end() ? -1 : before->second;
        if (ShownSubtitles() == index && !ShowSubtitles(fallback)) ShowSubtitles(-1);
        if (before != shownBeforeDrop_.end()) {
            shownBeforeDrop_.erase(before);
            if (index == StreamsCount - 1) {
                --StreamsCount;
                subtitleFiles_.pop_back();
            }
            RememberSubtitleChoice();
        }
        subtitleFailures_.push_back(std::move(failure));
        told = true;
    }
    if (told) PostToScreen(WM_PLAYER_SUBTITLES, 0, 0);
}

int32_t TDSPlayer::ShownSubtitles() const
{
    for (int32_t i = 0; i < StreamsCount; ++i)
        if (Streams[size_t(i)].mtype == kSubtitleGroup && Streams[size_t(i)].active) return i;
    return -1;
}

void TDSPlayer::HideSubtitles()
{
    if (!fState.Contains(psOpened)) return;
    ShowSubtitles(-1);
    RememberSubtitleChoice();
}

bool TDSPlayer::AddSubtitleFile(const std::string& path)
{
    if (!fState.Contains(psOpened) || NOVIDEO || !subtitleChoice_) {
        ErrorMessage = subtitle_errors::kNoVideo;
        return false;
    }
    const auto known = std::find(subtitleFiles_.begin(), subtitleFiles_.end(), path);
    if (known != subtitleFiles_.end()) {
        // A file dropped again that failed before says so again.
        if (!ShowSubtitles(splitterStreams_ + int32_t(known - subtitleFiles_.begin()))) return false;
        RememberSubtitleChoice();
        return true;
    }
    if (StreamsCount >= kMaxStreams) {
        ErrorMessage = subtitle_errors::kTrackTableFull;
        return false;
    }
    std::string error;
    const int32_t shown = ShownSubtitles();
    if (FAILED(subtitleChoice_->ShowSubtitleFile(path, &error))) {
        ErrorMessage = error;
        return false;
    }
    shownBeforeDrop_[path] = shown;
    AddSubtitleEntry(path);
    ShowSubtitles(StreamsCount - 1);
    RememberSubtitleChoice();
    return true;
}
