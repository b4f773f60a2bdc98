#pragma once
// What the window shows of a medium without video: its cover art with title, artist and album in
// place of the logo, and the same for the desktop's players list (MPRIS). The cover is found,
// decoded, cached and drawn on a worker thread; the result applies only to the medium it was
// made for. Application thread only.
#include "ui/main/SongCover.h"

#include <QObject>
#include <QString>

#include <cstdint>

class TDSPlayer;

class SongView : public QObject {
    Q_OBJECT
public:
    // The height of the window's picture for a song (the width follows from 16:9).
    static constexpr int kFrameHeight = 360;

    struct Song {
        SongLines lines;
        QString artUrl;  // file:// URL of the cover's cached copy; empty when none
    };

    explicit SongView(TDSPlayer& player) : player_(player) {}

    // A medium opened: for one without video, the tags now and the picture when it is made.
    void MediumOpened();
    // Empty lines when the medium playing has video or no tags.
    const Song& Current() const { return song_; }

signals:
    // The song's picture shows; `caption` names the song for the window title.
    void Shown(const QString& caption);

private:
    void Arrived(uint64_t generation, const QString& artUrl, std::vector<uint8_t> frame);

    TDSPlayer& player_;
    Song song_;
    uint64_t generation_ = 0;
};
