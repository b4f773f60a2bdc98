#pragma once
// Plays media through the engine's graph: the splitter and decoder modules, the sound server for
// audio, and for video the given renderer or, without one, a renderer that shows nothing. Lives on
// the thread that runs the Qt event loop.
#include "platform/dshow/GraphInterfaces.h"
#include "platform/messages/Messages.h"

#include <functional>
#include <string>

class GraphPlayback {
public:
    // `filtersDir` holds the filter modules and ends with '/'.
    GraphPlayback(std::string filtersDir, ComPtr<IBaseFilter> videoRenderer);
    ~GraphPlayback();

    // Builds and cues the graph of a file or URL; false with a reason when it cannot be played.
    bool Open(const std::string& source, std::string* error);
    bool HasVideo() const { return hasVideo_; }
    bool Run();
    void Close();

    bool HasAudioOutput() const { return static_cast<bool>(audioOut_); }
    // Milliseconds; 0 while nothing is open.
    int64_t PositionMs();
    int64_t DurationMs();

    // Called on the event loop's thread when the medium has played to its end.
    void OnComplete(std::function<void()> handler) { onComplete_ = std::move(handler); }

private:
    void DrainEvents();

    const std::string filtersDir_;
    const ComPtr<IBaseFilter> videoRenderer_;
    MessageTarget events_;
    std::function<void()> onComplete_;
    ComPtr<IBaseFilter> audioOut_;  // kept across media: the sound server connection is costly
    bool hasVideo_ = false;
    ComPtr<IFilterGraph2> graph_;
};
