/*
 * The playlist panel: a grip, a button bar and a row view over the entry list lv, which it shares
 * with the informator thread. Parsers hand entries to Add; when toMainForm is set, the first entry
 * to arrive opens. Open calls openFile, and a failure queues GoOnAfterFailure, which steps on
 * until every entry has failed in a row. EndRound starts a new round, dropping queued steps from
 * the old one and reporting a run of more than one failure through roundFailed.
 */
#include "playlist/frPlaylist.h"

#include "playlist/M3u.h"
#include "playlist/MediaLocation.h"
#include "playlist/PanelSplitter.h"
#include "playlist/PlaylistInformator.h"
#include "playlist/PlaylistParser.h"
#include "playlist/PlaylistRow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

namespace {

constexpr int kToolBarHeight = 25;
const QColor kToolBarColour(36, 36, 38);
const QColor kBackgroundColour(48, 48, 50);

QToolButton* ToolButton(const char* name, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);  // Space and the arrows belong to the player window
    return button;
}

}  // namespace

// Seeded from the clock, so the shuffle order differs from run to run.
TfrPlaylist::TfrPlaylist(QWidget* parent)
    : QWidget(parent), random_(std::chrono::steady_clock::now().time_since_epoch().count())
{
    setObjectName(QStringLiteral("Playlist"));
    // The width the grip remembers as the narrowest it may drag to.
    setMinimumWidth(260);
    resize(320, 440);
    setFont(QFont(QStringLiteral("Tahoma")));
    setCursor(Qt::PointingHandCursor);

    // The grip resizes the panel itself and comes first in the row, so it sits on the left edge.
    auto* split = new TPanelSplitter(this, this);
    split->setObjectName(QStringLiteral("split"));
    auto* Bottom1 = new QWidget(this);
    Bottom1->setObjectName(QStringLiteral("Bottom1"));
    auto* frame = new QHBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(split);
    frame->addWidget(Bottom1);

    auto* top = new QWidget(Bottom1);
    top->setObjectName(QStringLiteral("top"));
    top->setFixedHeight(kToolBarHeight);
    top->setAutoFillBackground(true);
    QPalette topPalette = top->palette();
    topPalette.setColor(QPalette::Window, kToolBarColour);
    top->setPalette(topPalette);
    // These hints are shown untranslated.
    btn_open = ToolButton("btn_open", QStringLiteral("открыть файлы"), top);
    btn_add = ToolButton("btn_add", QStringLiteral("Добавить в плейлист"), top);
    btn_save = ToolButton("btn_save", QStringLiteral("Сохранить плейлист"), top);
    auto* tools = new QHBoxLayout(top);
    tools->setContentsMargins(2, 0, 2, 0);
    tools->setSpacing(2);
    for (QToolButton* button : {btn_open, btn_add, btn_save}) {
        button->setFixedSize(kToolBarHeight, kToolBarHeight);
        tools->addWidget(button);
    }
    tools->addStretch();

    VT = new QListView(Bottom1);
    VT->setObjectName(QStringLiteral("VT"));
    // The model holds only the count; VTDrawNode paints each row from lv.
    VT->setModel(&rows_);
    VT->setItemDelegate(new TVirtualRowPainter(
        [this](QPainter& painter, const QRect& cell, int index) { VTDrawNode(painter, cell, index); }, VT));
    VT->setUniformItemSizes(true);
    // The current entry is shown by Playeditem_, not by a selection.
    VT->setSelectionMode(QAbstractItemView::NoSelection);
    VT->setFocusPolicy(Qt::NoFocus);
    VT->setFrameShape(QFrame::NoFrame);
    VT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    VT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VT->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    VT->setMouseTracking(true);  // hovering repaints rows, which shows new durations
    VT->viewport()->setCursor(Qt::PointingHandCursor);
    SetBackgroundTile({});
    // A click plays that row, ending any round under way.
    connect(VT, &QListView::clicked, this, [this](const QModelIndex& index) { Play(index.row()); });

    auto* column = new QVBoxLayout(Bottom1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top);
    column->addWidget(VT);

    // The informator starts last, once lv and the view exist.
    ppl = std::make_unique<TPlaylistInformator>(lv);
}

TfrPlaylist::~TfrPlaylist()
{
    for (const QPointer<TPlaylistParser>& parser : std::as_const(parsers_)) {
        // Parsers still running lose the receiver, so none calls Add on this panel once it is
        // gone; each deletes itself.
        if (parser) parser->Detach();
    }
    // Stops the thread here, in the destructor's body, before lv is destroyed with the members.
    ppl.reset();
}

TPlaylistParser* TfrPlaylist::ParseList(const QStringList& str, bool immediate)
{
    if (immediate) {
        // The old entries' failures go with them, untold.
        ++round_;
        failedInRow_ = 0;
        lv.Clear();
    }
    // Only a replacing list opens its first entry; an added list does not interrupt playback.
    toMainForm = immediate;
    // QPointer turns parsers that have deleted themselves into nulls.
    parsers_.removeAll(nullptr);
    TPlaylistParser* parser =
        TPlaylistParser::Create(str, [this](const QString& fname, const QString& title) { return Add(fname, title); });
    if (parser) {
        parsers_.append(parser);
        // A walk waiting for the parser's next entry goes on without it.
        connect(
            parser, &QObject::destroyed, this,
            [this] {
                // Goes on only while a failure run is waiting for an entry.
                if (toMainForm && failedInRow_ > 0) GoOnAfterFailure(round_);
            },
            Qt::QueuedConnection);
    }
    // After a clear this shrinks the view to match.
    SetRootNodeCount();
    return parser;
}

bool TfrPlaylist::Add(const QString& fname, const QString& title)
{
    TPlayListItem item;
    item.FilePath = fname;
    if (IsStreamAddress(fname)) {
        item.name = StreamTitle(fname);
        item.ext = StreamExtension(fname);
        item.mediainfo = true;  // not for the informator: the engine reports a stream's length
    } else {
        const QFileInfo info(fname);
        item.name = info.completeBaseName();
        item.ext = info.suffix();
    }
    // A playlist's title replaces the name taken from the path.
    if (!title.isEmpty()) item.name = title;
    const qsizetype index = lv.Append(std::move(item));
    SetRootNodeCount();
    if (toMainForm) {
        // Cleared before Open, so only the first arriving entry opens unless a failure sets the
        // flag again.
        toMainForm = false;
        Open(index);
    }
    // Always true: every entry is kept and the walk goes on.
    return true;
}

// Only the paths are written, not the titles.
bool TfrPlaylist::SavePlaylist(const QString& pth, QString* error) const { return WriteM3U(pth, Paths(), error); }

QStringList TfrPlaylist::Paths() const
{
    QStringList paths;
    for (const TPlayListItem& item : lv.Items()) paths.append(item.FilePath);
    return paths;
}

void TfrPlaylist::LengthKnown(const QString& location, double durationDays)
{
    // The length is stored only if the entry now playing still holds that location, as the list
    // may have been replaced since it opened.
    if (Playeditem_ < lv.Count() && lv.Item(Playeditem_).FilePath == location)
        lv.SetDuration(Playeditem_, durationDays);
    VT->viewport()->update();
}

void TfrPlaylist::Play(qint64 idx)
{
    EndRound();
    Open(idx);
}

void TfrPlaylist::Next()
{
    EndRound();
    Step(true);
}

void TfrPlaylist::Prev()
{
    EndRound();
    Step(false);
}

void TfrPlaylist::PlayRandom()
{
    EndRound();
    Open(RandomEntry());
}

void TfrPlaylist::EndRound()
{
    ++round_;
    toMainForm = false;
    // Reported only for a run of more than one failure.
    const qsizetype failed = std::exchange(failedInRow_, 0);
    if (failed > 1 && roundFailed) roundFailed(failed);
}

void TfrPlaylist::Open(qint64 idx)
{
    // An index outside the list, as from RandomEntry on an empty list, does nothing.
    if (idx < 0 || idx >= lv.Count()) return;
    Playeditem_ = idx;
    // Marked played before opening, so a failed entry also counts as played for shuffle and
    // haveToPlay.
    lv.SetPlayed(idx);
    VT->viewport()->update();
    if (!openFile) return;
    // The engine opens in the event loop, where the user may end the round.
    const quint64 round = round_;
    // Success ends the round, zeroing the failure count.
    if (openFile(lv.Item(idx).FilePath)) {
        EndRound();
        return;
    }
    // The round changed while the engine opened, so this failure is not counted.
    if (round != round_) return;
    ++failedInRow_;
    // Not from inside this call: the window that told of the failure may still be on its way out.
    QMetaObject::invokeMethod(
        this, [this, round] { GoOnAfterFailure(round); }, Qt::QueuedConnection);
}

// Every entry failing in turn ends the round, also with repeat on. An entry still to come from a
// running parser starts when it arrives.
void TfrPlaylist::GoOnAfterFailure(quint64 round)
{
    // A step queued in an earlier round is dropped.
    if (round != round_) return;
    // Three entries all failing in turn bring failedInRow_ to 3 and end the round, reporting 3.
    if (failedInRow_ >= lv.Count() && !ParsersRunning()) {
        EndRound();
        return;
    }
    toMainForm = Playeditem_ == lv.Count() - 1 && ParsersRunning();
    if (toMainForm) return;
    // Without repeat and with every entry played, the run stops here.
    if (haveToPlay()) Step(true);
    else EndRound();
}

bool TfrPlaylist::ParsersRunning()
{
    // Parsers that have ended show up as nulls and are dropped.
    parsers_.removeAll(nullptr);
    return !parsers_.isEmpty();
}

void TfrPlaylist::Step(bool forward)
{
    // Shuffle ignores the direction.
    if (shuffle) {
        Open(RandomEntry());
        return;
    }
    const qsizetype count = lv.Count();
    if (count == 0) return;
    // Wraps round: with 5 entries, forward from 4 goes to 0 and back from 0 goes to 4.
    if (forward) Open(Playeditem_ == count - 1 ? 0 : Playeditem_ + 1);
    else Open(Playeditem_ == 0 ? count - 1 : Playeditem_ - 1);
}

qint64 TfrPlaylist::RandomEntry()
{
    // Without repeat and everything played, the marks are cleared so any entry may be picked.
    if (!haveToPlay()) ClearHaveToPlay();
    QList<qsizetype> unplayed = lv.Unplayed();
    // With repeat everything may have been played while there is still something to play:
    // a new random pass.
    if (unplayed.isEmpty() && lv.Count() > 0) {
        ClearHaveToPlay();
        unplayed = lv.Unplayed();
    }
    // Only an empty list gets here; Open ignores 0 then.
    if (unplayed.isEmpty()) return 0;
    // Each unplayed entry is equally likely.
    std::uniform_int_distribution<qsizetype> pick(0, unplayed.size() - 1);
    return unplayed[pick(random_)];
}

// Repeat on, or at least one entry not yet played.
bool TfrPlaylist::haveToPlay() const { return loop || !lv.Unplayed().isEmpty(); }

void TfrPlaylist::ClearHaveToPlay() { lv.ClearPlayed(); }

void TfrPlaylist::SetPanelsPicture(const QPixmap& picture)
{
    pnl_bmp = picture;
    VT->viewport()->update();
}

void TfrPlaylist::SetBackgroundTile(const QPixmap& tile)
{
    QPalette palette = VT->palette();
    // Without a tile the plain background colour is used.
    palette.setBrush(QPalette::Base, tile.isNull() ? QBrush(kBackgroundColour) : QBrush(tile));
    VT->setPalette(palette);
}

void TfrPlaylist::VTDrawNode(QPainter& painter, const QRect& cell, int index) const
{
    // The view's count can lag lv's, so rows past the list are skipped.
    if (index < 0 || index >= lv.Count()) return;
    // Paints a copy of the entry taken under the list's lock.
    PaintPlaylistRow(painter, cell, index, lv.Item(index), index == Playeditem_, pnl_bmp);
}

void TfrPlaylist::SetRootNodeCount() { rows_.SetRootNodeCount(lv.Count()); }
