/*
 * Keeps the choice of subtitles and the tracks in a State held by shared_ptr, which detached
 * reader threads also hold, so a read that ends after the player is gone still finds valid state.
 * Stream calls decode into the stream track under the lock, and application calls change the
 * source and start reads. Compose takes the shown track and a change count under the lock and
 * hands them to the composer outside it. medium drops reads begun before a Reset, and changes
 * tells the composer to draw afresh. changedSinceDrawn is set on any change and by the composer's
 * callback, and cleared by Compose.
 */
#include "video/subtitles/SubtitlePlayer.h"

#include "filters/common/CodecFormat.h"
#include "video/subtitles/SubtitleFile.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace {

// What a draw waits for the composer before it goes on with the last picture.
constexpr std::chrono::milliseconds kDrawBudget{15};

}  // namespace

// Shared with the threads that read files, which may outlive the player.
struct SubtitlePlayer::State {
    // A null track with an empty failure means still being read (ReadingFiles counts on this). A
    // non-empty failure means the read failed, and ShowFile refuses the file.
    struct File {
        std::shared_ptr<SubtitleTrack> track;  // null while read, or when it failed
        std::string failure;
    };

    std::mutex lock;
    std::shared_ptr<SubtitleTrack> stream;
    std::map<std::string, File> files;
    uint64_t medium = 0;  // counts Reset: a file read for an earlier medium is dropped
    std::vector<SubtitleFileFailure> failures;
    // Atomic, so TakeFailureNews takes it without the lock.
    std::atomic<bool> failureNews{false};
    Source source = Source::Nothing;
    std::string file;
    // Counts the changes of the shown track (choice, stream format, a file read, the video
    // shown or not): another value makes the composer draw afresh.
    uint64_t changes = 1;
    // Atomic, so ChangedSinceDrawn reads it without the lock.
    std::atomic<bool> changedSinceDrawn{false};

    // Every caller holds lock.
    void Changed()
    {
        ++changes;
        changedSinceDrawn = true;
    }
    // Returns a shared_ptr copy, so the composer keeps the track alive even if the stream is
    // dropped or the files are reset meanwhile. It is null when nothing is shown, or the file was
    // forgotten, is still being read, or failed.
    std::shared_ptr<SubtitleTrack> ShownTrack() const
    {
        if (source == Source::Stream) return stream;
        if (source != Source::File) return nullptr;
        const auto found = files.find(file);
        return found == files.end() ? nullptr : found->second.track;
    }
};

SubtitlePlayer::SubtitlePlayer()
    : state_(std::make_shared<State>()),
      drawBudget_(kDrawBudget),
      composer_([state = state_] { state->changedSinceDrawn = true; })
{
}

SubtitlePlayer::~SubtitlePlayer() = default;

bool SubtitlePlayer::SetStreamFormat(const AM_MEDIA_TYPE& type, const std::vector<FontAttachment>& fonts)
{
    // Declared before the guard, so the old stream swapped into it is freed after the lock is
    // released.
    std::shared_ptr<SubtitleTrack> track;
    // When the parameters cannot be made or the media type cannot be converted, track stays null:
    // the old stream is dropped and false is returned.
    if (ParametersPtr params = MakeParameters(); params && CodecParametersFromMediaType(type, params.get()))
        track = SubtitleTrack::Open(*params, fonts, false);
    std::lock_guard guard(state_->lock);
    std::swap(state_->stream, track);
    state_->Changed();
    return state_->stream != nullptr;
}

void SubtitlePlayer::ReceiveStream(const uint8_t* data, int size, REFERENCE_TIME start,
                                   std::optional<REFERENCE_TIME> stop)
{
    // Under the lock, so that a flush never meets a decode; decoding is quick, libass is not
    // reached from here.
    std::lock_guard guard(state_->lock);
    if (!state_->stream) return;
    std::optional<int64_t> endMs;
    // 100 ns units to milliseconds, truncated: 15,000,000 becomes 1500.
    if (stop) endMs = *stop / 10000;
    state_->stream->Decode(data, size, start / 10000, endMs);
    // Only a shown stream makes a paused picture worth drawing again.
    if (state_->source == Source::Stream) state_->changedSinceDrawn = true;
}

void SubtitlePlayer::FlushStream()
{
    std::lock_guard guard(state_->lock);
    if (state_->stream) state_->stream->Flush();
    if (state_->source == Source::Stream) state_->changedSinceDrawn = true;
}

void SubtitlePlayer::DropStream()
{
    // Declared before the guard for the same reason as in SetStreamFormat.
    std::shared_ptr<SubtitleTrack> dropped;
    std::lock_guard guard(state_->lock);
    std::swap(state_->stream, dropped);
    state_->Changed();
}

void SubtitlePlayer::ShowNothing()
{
    std::lock_guard guard(state_->lock);
    state_->source = Source::Nothing;
    state_->Changed();
}

void SubtitlePlayer::ShowStream()
{
    std::lock_guard guard(state_->lock);
    state_->source = Source::Stream;
    state_->Changed();
}

bool SubtitlePlayer::ShowFile(const std::string& path, std::string* error)
{
    std::error_code failed;
    // Checked on the caller's thread, before the lock.
    if (!std::filesystem::is_regular_file(path, failed)) {
        *error = subtitle_errors::kNoSuchFile;
        return false;
    }
    std::lock_guard guard(state_->lock);
    const auto known = state_->files.find(path);
    // A failed file is refused without changing what is shown.
    if (known != state_->files.end() && !known->second.failure.empty()) {
        *error = known->second.failure;
        return false;
    }
    state_->source = Source::File;
    state_->file = path;
    state_->Changed();
    // A file already read, or still being read, is only chosen. The entry is made before the
    // thread starts, so a second ShowFile does not start another read.
    if (known == state_->files.end()) {
        state_->files[path] = {};
        std::thread([state = state_, path, medium = state_->medium] { ReadFile(state, path, medium); }).detach();
    }
    return true;
}

void SubtitlePlayer::ReadFile(const std::shared_ptr<State>& state, const std::string& path, uint64_t medium)
{
    std::string error;
    // Declared before the lock: a track read for nothing is freed after it is let go.
    std::shared_ptr<SubtitleTrack> track = LoadSubtitleFile(path, &error);
    std::lock_guard guard(state->lock);
    // A Reset came meanwhile: the result is dropped and no entry is made again.
    if (state->medium != medium) return;
    State::File& file = state->files[path];
    if (!track) {
        // Never left empty, since an empty failure with a null track would look like a read still
        // going on.
        file.failure = error.empty() ? subtitle_errors::kCannotRead : error;
        state->failures.push_back({path, file.failure});
        state->failureNews = true;
        return;
    }
    file.track = std::move(track);
    // Only the shown file needs a redraw.
    if (state->source == Source::File && state->file == path) state->Changed();
}

std::vector<SubtitleFileFailure> SubtitlePlayer::TakeFileFailures()
{
    std::lock_guard guard(state_->lock);
    return std::exchange(state_->failures, {});
}

// True once per batch of failures.
bool SubtitlePlayer::TakeFailureNews() { return state_->failureNews.exchange(false); }

SubtitlePlayer::Source SubtitlePlayer::Shown() const
{
    std::lock_guard guard(state_->lock);
    return state_->source;
}

void SubtitlePlayer::Reset()
{
    // Declared before the guard, so the forgotten tracks are freed after the lock is released.
    // Raising medium makes reads still going on drop their results.
    std::map<std::string, State::File> forgotten;
    std::lock_guard guard(state_->lock);
    ++state_->medium;
    state_->source = Source::Nothing;
    std::swap(state_->files, forgotten);
    state_->failures.clear();
    state_->file.clear();
    state_->Changed();
}

bool SubtitlePlayer::ReadingFiles() const
{
    std::lock_guard guard(state_->lock);
    return std::any_of(state_->files.begin(), state_->files.end(),
                       [](const auto& file) { return !file.second.track && file.second.failure.empty(); });
}

bool SubtitlePlayer::ChangedSinceDrawn() const { return state_->changedSinceDrawn; }

// Only the drawing thread uses overlay_, so it is resized outside the lock.
SubtitleOverlay* SubtitlePlayer::Compose(const OverlayGeometry& geometry)
{
    if (geometry.window.isEmpty()) return nullptr;
    overlay_.Resize(geometry.window);
    SubtitleComposer::Request request{nullptr, timeMs_, geometry, 0};
    {
        std::lock_guard guard(state_->lock);
        // Cleared before the snapshot, so a change that lands after it sets the flag again and is
        // not lost.
        state_->changedSinceDrawn = false;
        const bool videoShown = videoShown_;
        // Showing or hiding the video counts as a change of the shown track.
        if (videoShown != videoWasShown_) {
            ++state_->changes;
            videoWasShown_ = videoShown;
        }
        if (videoShown) request.track = state_->ShownTrack();
        request.choice = state_->changes;
    }
    composer_.Compose(std::move(request), overlay_, drawBudget_);
    // Null when nothing is drawn and nothing changed to upload.
    return overlay_.Changed() || !overlay_.Empty() ? &overlay_ : nullptr;
}
