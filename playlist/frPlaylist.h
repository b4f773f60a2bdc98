#pragma once
// TfrPlaylist, the playlist panel the main window embeds on its right edge: the ordered list of
// entries, a virtual list view of them, the choice of what plays next, M3U files and the
// expansion of dropped or opened paths.
//
// Wiring for the main window:
//   openFile   its OpenFile: Play hands it the chosen entry's location. False means the entry
//              could not be played and nothing plays now: the playlist goes on with the next one,
//              a round of failures that ends when something plays, every entry failed or the
//              user stops or chooses (EndRound). Only its first failure is the window's to show
//              (WalkingOnAfterFailure tells the others).
//   roundFailed   told once, at the end of a round, how many entries failed in it, when more
//              than one did.
//   LengthKnown   the engine's length of what it opened: a stream's entry shows it.
//   btn_open, btn_add, btn_save   the tool bar buttons; their clicks are the main window's.
//   shuffle, loop   toggled by its shuffle and repeat buttons.
//   SetPanelsPicture / SetBackgroundTile   the skin's "Bitmap_panels" and list background;
//   without them rows and background are painted from colours.
// Every member is for the GUI thread.
#include "playlist/PlayListItems.h"
#include "playlist/VirtualRows.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <random>

class QListView;
class QToolButton;
class TPlaylistInformator;
class TPlaylistParser;

class TfrPlaylist : public QWidget {
    Q_OBJECT
public:
    explicit TfrPlaylist(QWidget* parent = nullptr);
    // Ends the informator (waiting for it) and cuts running parsers off from the list.
    ~TfrPlaylist() override;

    std::function<bool(const QString& FileToOpen)> openFile;
    std::function<void(qsizetype failed)> roundFailed;
    bool shuffle = false;  // random order
    bool loop = false;     // repeat

    // Expands paths, folders, playlists and stream addresses on a parser thread (see
    // TPlaylistParser); each entry found goes to Add. immediate: the list is cleared first and
    // the first entry the batch appends starts playing. Returns the parser, which deletes itself
    // when done, or nullptr when none was started (no paths).
    TPlaylistParser* ParseList(const QStringList& str, bool immediate);
    // Appends an entry for a local file or a stream address, titled title when one is given,
    // else by the file name without its extension or by the last part of the address. Returns
    // true: the parser goes on.
    bool Add(const QString& fname, const QString& title = {});
    // Writes the list as an M3U file; on failure the old file stays and *error says why.
    bool SavePlaylist(const QString& pth, QString* error = nullptr) const;
    // The entries' locations in list order.
    QStringList Paths() const;
    // The medium at location, opened by the engine, is durationDays long: the current entry
    // shows it when it is that medium.
    void LengthKnown(const QString& location, double durationDays);

    // The user's choices: each ends a round of failures first.
    void Play(qint64 idx);
    void Next();
    void Prev();
    // A random entry not played yet; once all were played, a new pass over the whole list.
    void PlayRandom();
    // The user stopped: the walk past entries that cannot be played goes no further.
    void EndRound();
    // An entry failed before in this round: the walk goes on past it.
    bool WalkingOnAfterFailure() const { return failedInRow_ > 0; }
    bool haveToPlay() const;
    void ClearHaveToPlay();

    qint64 Playeditem() const { return Playeditem_; }
    const TPlayListItems& Items() const { return lv; }

    void SetPanelsPicture(const QPixmap& picture);
    void SetBackgroundTile(const QPixmap& tile);

    QToolButton* btn_open;
    QToolButton* btn_add;
    QToolButton* btn_save;
    QListView* VT;

private:
    void VTDrawNode(QPainter& painter, const QRect& cell, int index) const;
    void SetRootNodeCount();
    void Open(qint64 idx);
    void Step(bool forward);
    qint64 RandomEntry();
    void GoOnAfterFailure(quint64 round);
    bool ParsersRunning();

    TPlayListItems lv;
    qint64 Playeditem_ = 0;
    bool toMainForm = false;
    qsizetype failedInRow_ = 0;  // entries that could not be played, one after another
    quint64 round_ = 0;          // a walk step queued in an ended round is dropped
    QPixmap pnl_bmp;
    TVirtualRows rows_;
    std::unique_ptr<TPlaylistInformator> ppl;
    QList<QPointer<TPlaylistParser>> parsers_;
    std::mt19937_64 random_;
};
