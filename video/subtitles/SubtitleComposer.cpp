#include "video/subtitles/SubtitleComposer.h"

#include "video/subtitles/SubtitleTrack.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

struct SubtitleComposer::State {
    std::mutex lock;
    std::condition_variable wake;  // a request, or the end
    std::condition_variable done;  // a picture is ready
    std::optional<Request> wanted;
    bool quit = false;
    uint64_t requested = 0;  // requests made
    uint64_t finished = 0;   // the last request rendered
    uint64_t awaited = 0;    // the request a draw waits for
    std::function<void()> onLatePicture;

    // The thread's own picture, and a copy of it as last finished for the drawing thread.
    SubtitleOverlay picture;
    SubtitleOverlay ready;
    uint64_t readyChoice = 0;
    bool readyNew = false;
    uint64_t shownChoice = 0;  // what the drawing thread's overlay holds
};

SubtitleComposer::SubtitleComposer(std::function<void()> onLatePicture) : state_(std::make_shared<State>())
{
    state_->onLatePicture = std::move(onLatePicture);
    std::thread([state = state_] { Run(state); }).detach();
}

SubtitleComposer::~SubtitleComposer()
{
    std::lock_guard guard(state_->lock);
    state_->quit = true;
    state_->wanted.reset();
    state_->onLatePicture = nullptr;
    state_->wake.notify_one();
}

void SubtitleComposer::Run(const std::shared_ptr<State>& state)
{
    uint64_t choice = 0;
    for (;;) {
        std::unique_lock lock(state->lock);
        state->wake.wait(lock, [&] { return state->quit || state->wanted; });
        if (state->quit) return;
        Request request = std::move(*state->wanted);
        state->wanted.reset();
        const uint64_t serial = state->requested;
        lock.unlock();

        SubtitleOverlay& picture = state->picture;
        picture.Resize(request.geometry.window);
        if (request.choice != choice) {
            picture.Clear();
            if (request.track) request.track->Redraw();
            choice = request.choice;
        }
        if (request.track) request.track->Render(request.ms, request.geometry, picture);
        request.track.reset();  // a track let go meanwhile goes here, not under the lock

        lock.lock();
        state->finished = serial;
        if (picture.Changed() || state->readyChoice != choice) {
            picture.TakeChanges();
            state->ready.CopyFrom(picture);
            state->readyChoice = choice;
            state->readyNew = true;
            if (state->awaited != serial && state->onLatePicture) state->onLatePicture();
        }
        state->done.notify_all();
    }
}

void SubtitleComposer::Compose(Request request, SubtitleOverlay& overlay, std::chrono::microseconds budget)
{
    const uint64_t choice = request.choice;
    std::unique_lock lock(state_->lock);
    // Another choice clears at once, even while an earlier track's render is still under way.
    if (choice != state_->shownChoice) overlay.Clear();
    state_->shownChoice = choice;
    // Nothing shown: nothing to render, and the composer is left asleep. The next track shown
    // comes with another choice, which it draws afresh.
    if (!request.track) return;
    const uint64_t serial = ++state_->requested;
    state_->wanted = std::move(request);
    state_->wake.notify_one();
    state_->awaited = serial;
    state_->done.wait_for(lock, budget, [&] { return state_->finished >= serial; });
    state_->awaited = 0;
    if (state_->readyNew && state_->readyChoice == choice) {
        overlay.CopyFrom(state_->ready);
        state_->readyNew = false;
    }
}
