#include "video/subtitles/SubtitlePlayer.h"

#include "filters/common/CodecFormat.h"
#include "video/subtitles/SubtitleFile.h"

SubtitlePlayer::SubtitlePlayer() = default;
SubtitlePlayer::~SubtitlePlayer() = default;

bool SubtitlePlayer::SetStreamFormat(const AM_MEDIA_TYPE& type, const std::vector<FontAttachment>& fonts)
{
    std::unique_ptr<SubtitleTrack> track;
    if (ParametersPtr params = MakeParameters(); params && CodecParametersFromMediaType(type, params.get()))
        track = SubtitleTrack::Open(*params, fonts, false);
    std::lock_guard guard(lock_);
    stream_ = std::move(track);
    ++changes_;
    changedSinceDrawn_ = true;
    return stream_ != nullptr;
}

void SubtitlePlayer::ReceiveStream(const uint8_t* data, int size, REFERENCE_TIME start,
                                   std::optional<REFERENCE_TIME> stop)
{
    std::lock_guard guard(lock_);
    if (!stream_) return;
    std::optional<int64_t> endMs;
    if (stop) endMs = *stop / 10000;
    stream_->Decode(data, size, start / 10000, endMs);
    if (source_ == Source::Stream) changedSinceDrawn_ = true;
}

void SubtitlePlayer::FlushStream()
{
    std::lock_guard guard(lock_);
    if (stream_) stream_->Flush();
    if (source_ == Source::Stream) changedSinceDrawn_ = true;
}

void SubtitlePlayer::DropStream()
{
    std::lock_guard guard(lock_);
    stream_.reset();
    ++changes_;
    changedSinceDrawn_ = true;
}

void SubtitlePlayer::ShowNothing()
{
    std::lock_guard guard(lock_);
    source_ = Source::Nothing;
    ++changes_;
    changedSinceDrawn_ = true;
}

void SubtitlePlayer::ShowStream()
{
    std::lock_guard guard(lock_);
    source_ = Source::Stream;
    ++changes_;
    changedSinceDrawn_ = true;
}

bool SubtitlePlayer::ShowFile(const std::string& path, std::string* error)
{
    {
        std::lock_guard guard(lock_);
        if (files_.count(path)) {
            source_ = Source::File;
            file_ = path;
            ++changes_;
    changedSinceDrawn_ = true;
            return true;
        }
    }
    // Read without the lock: drawing goes on meanwhile.
    std::unique_ptr<SubtitleTrack> track = LoadSubtitleFile(path, error);
    if (!track) return false;
    std::lock_guard guard(lock_);
    files_[path] = std::move(track);
    source_ = Source::File;
    file_ = path;
    ++changes_;
    changedSinceDrawn_ = true;
    return true;
}

SubtitlePlayer::Source SubtitlePlayer::Shown() const
{
    std::lock_guard guard(lock_);
    return source_;
}

void SubtitlePlayer::Reset()
{
    std::lock_guard guard(lock_);
    source_ = Source::Nothing;
    files_.clear();
    file_.clear();
    ++changes_;
    changedSinceDrawn_ = true;
}

SubtitleTrack* SubtitlePlayer::ShownTrack()
{
    switch (source_) {
    case Source::Stream: return stream_.get();
    case Source::File: {
        const auto found = files_.find(file_);
        return found == files_.end() ? nullptr : found->second.get();
    }
    case Source::Nothing: break;
    }
    return nullptr;
}

SubtitleOverlay* SubtitlePlayer::Compose(const OverlayGeometry& geometry)
{
    if (geometry.window.isEmpty()) return nullptr;
    overlay_.Resize(geometry.window);
    std::lock_guard guard(lock_);
    changedSinceDrawn_ = false;
    const bool videoShown = videoShown_;
    SubtitleTrack* track = videoShown ? ShownTrack() : nullptr;
    if (changes_ != drawnChanges_ || videoShown != videoWasShown_) {
        overlay_.Clear();
        if (track) track->Redraw();
        drawnChanges_ = changes_;
        videoWasShown_ = videoShown;
    }
    if (track) track->Render(timeMs_, geometry, overlay_);
    return overlay_.Changed() || !overlay_.Empty() ? &overlay_ : nullptr;
}
