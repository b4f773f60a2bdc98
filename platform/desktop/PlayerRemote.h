#pragma once

#include <QString>

#include <cstdint>

// What the desktop (media-player remote control, media keys) may ask of the player and read from
// it. The main window implements it; every call arrives on the GUI thread.

enum class PlaybackStatus { Playing, Paused, Stopped };

struct PlayerTrack {
    QString url;  // a local path or a stream address; empty: nothing loaded
    QString title;
    std::int64_t lengthUs = 0;
    std::uint64_t id = 0;   // changes whenever another medium is loaded
    QString artist, album;  // from the medium's tags; empty when unknown
    QString artUrl;         // file:// URL of the cover picture; empty when none
    bool operator==(const PlayerTrack&) const = default;
};

struct PlayerState {
    PlaybackStatus status = PlaybackStatus::Stopped;
    PlayerTrack track;
    std::int64_t positionUs = 0;
    double volume = 1.0;  // 0..1
    double rate = 1.0;    // the playback speed
    bool canSeek = false;
    bool canPlay = false;
    bool canPause = false;
    bool canGoNext = false;
    bool canGoPrevious = false;
};

class PlayerRemote {
public:
    virtual ~PlayerRemote() = default;

    virtual void Raise() = 0;
    virtual void Quit() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void PlayPause() = 0;
    virtual void Stop() = 0;
    virtual void Next() = 0;
    virtual void Previous() = 0;
    virtual void Seek(std::int64_t offsetUs) = 0;  // relative to the current position
    virtual void SetPosition(std::int64_t positionUs) = 0;
    virtual void OpenUri(const QString& uri) = 0;
    virtual void SetVolume(double volume) = 0;  // 0..1
    virtual void SetRate(double rate) = 0;      // kMinimumPlaybackRate..kMaximumPlaybackRate
    // The keyboard's volume keys: mute on or off, five steps louder or quieter.
    virtual void ToggleMute() = 0;
    virtual void VolumeUp() = 0;
    virtual void VolumeDown() = 0;

    virtual PlayerState State() const = 0;
};
