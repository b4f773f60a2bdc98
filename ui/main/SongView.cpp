/*
 * MediumOpened resets the song, fills its lines from the engine's tags at once and, for a medium
 * without video, hands cover lookup, decoding, caching and drawing to the global thread pool. The
 * result returns through a queued call on the application thread into Arrived. A generation
 * counter, bumped on every opening, lets Arrived drop results made for an earlier medium, and the
 * QPointer skips the call when the view is gone.
 */
#include "ui/main/SongView.h"

#include "engine/DSPlayer.h"
#include "playlist/MediaLocation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <memory>

void SongView::MediumOpened()
{
    // Bumped before the video check, so a song's pending picture is dropped also when a video
    // opens next.
    ++generation_;
    song_ = {};
    if (!player_.NOVIDEO) return;
    const QString medium = QString::fromStdString(player_.FPlayedFile);
    const TMediaTags& tags = player_.Tags;
    song_.lines = {QString::fromStdString(tags.title), QString::fromStdString(tags.artist),
                   QString::fromStdString(tags.album)};
    // Without a title tag, a stream address shows its stream title and a file its name, such as
    // "song.mp3".
    if (song_.lines.title.isEmpty())
        song_.lines.title = IsStreamAddress(medium) ? StreamTitle(medium) : QFileInfo(medium).fileName();

    QByteArray embedded(reinterpret_cast<const char*>(tags.cover.data()), qsizetype(tags.cover.size()));
    QThreadPool::globalInstance()->start([self = QPointer<SongView>(this), generation = generation_, medium,
                                          lines = song_.lines, embedded = std::move(embedded)]() mutable {
        const QByteArray bytes = FindCover(medium, std::move(embedded));
        const QImage cover = bytes.isEmpty() ? QImage() : DecodeCover(bytes);
        const QString artUrl = cover.isNull() ? QString() : CacheCover(bytes);
        // Held by shared_ptr, so the queued lambda carries the frame without copying its bytes.
        auto frame = std::make_shared<std::vector<uint8_t>>(ComposeSongFrame(cover, lines));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, artUrl, frame] {
                if (self) self->Arrived(generation, artUrl, std::move(*frame));
            },
            Qt::QueuedConnection);
    });
}

void SongView::Arrived(uint64_t generation, const QString& artUrl, std::vector<uint8_t> frame)
{
    if (generation != generation_) return;  // another medium opened meanwhile
    song_.artUrl = artUrl;
    player_.ShowStill(std::make_shared<const std::vector<uint8_t>>(std::move(frame)));
    const SongLines& lines = song_.lines;
    // Example: artist "A" and title "T" give "A — T"; with no artist, just "T".
    emit Shown(lines.artist.isEmpty() ? lines.title : lines.artist + QStringLiteral(" — ") + lines.title);
}
