// TfrmMain's layout: the video panel, the control strip under it with its buttons, the playlist at
// the right edge, and what the buttons and the playlist's tools do.
#include "engine/DSPlayer.h"
#include "playlist/frPlaylist.h"
#include "ui/dialogs/formError.h"
#include "ui/equalizer/formDSP.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowCommands.h"
#include "ui/main/WindowMetrics.h"
#include "ui/skin/SkinPicture.h"
#include "ui/skin/SkinnedButton.h"
#include "ui/skin/SkinnedSlider.h"
#include "ui/translations/Translations.h"
#include "ui/videoproc/formVideo.h"
#include "video/VideoPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The playlist's fixed width in pixels; the video column takes all the rest.
constexpr int kPlaylistWidth = 260;
}  // namespace

// Creates every widget that the other members reach through their pointer fields, so it has to run
// before any of them is used. The filters installed here all lead to eventFilter.
void TfrmMain::BuildLayout()
{
    // An outer row holds the video column with stretch 1, then the playlist at its fixed width.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* left = videoColumn_ = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    outer->addLayout(left, 1);

    TV = new VideoPanel(this);
    TV->setObjectName("TV");
    // The panel is filtered for its resizes in full screen, and its native surface for mouse,
    // keys, wheel and drops.
    TV->installEventFilter(this);
    TV->Surface()->installEventFilter(this);
    left->addWidget(TV, 1);

    panel = new QWidget(this);
    panel->setObjectName("panel");
    // The fixed height holds the time row (12 pixels) and the button row (43 pixels).
    panel->setFixedHeight(kStripHeight);
    // This lets eventFilter catch wheel turns while the strip floats as its own window.
    panel->installEventFilter(this);
    auto* strip = new QVBoxLayout(panel);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    left->addWidget(panel);

    auto* b2 = new QWidget(panel);
    b2->setObjectName("b2");
    b2->setFixedHeight(12);
    auto* times = new QHBoxLayout(b2);
    times->setContentsMargins(0, 0, 0, 0);
    TimePos = new QLabel("0:00:00", b2);
    TimePos->setObjectName("TimePos");
    // The fixed label widths keep the bar from shifting as the time texts change.
    TimePos->setFixedWidth(46);
    progress = new SkinnedSlider(Qt::Horizontal, b2);
    progress->setObjectName("progress");
    progress->setCursor(Qt::PointingHandCursor);
    // The range stays empty until OnPlayerOpened sets it to the medium's length.
    progress->setRange(0, 0);
    progress->setFocusPolicy(Qt::NoFocus);  // the window's keys stay the window's after a click
    // The filter replaces the slider's paging with a seek drag that follows the pointer.
    progress->installEventFilter(this);
    TimeAll = new QLabel("0:00:00", b2);
    TimeAll->setObjectName("TimeAll");
    TimeAll->setFixedWidth(46);
    times->addWidget(TimePos);
    times->addWidget(progress, 1);
    times->addWidget(TimeAll);
    strip->addWidget(b2);

    auto* bottom = bottom_ = new QWidget(panel);
    bottom->setObjectName("Bottom");
    bottom->setFixedHeight(43);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(4, 0, 4, 0);
    // Each button carries an object name for styling and its skin element's name, and takes no
    // focus, so the window's keys stay with the window.
    const auto button = [this](QWidget* parent, const char* name, const char* element) {
        auto* b = new SkinnedButton(element, parent);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    load_button = button(bottom, "load_button", "openFile");
    hq_button = button(bottom, "hq_button", "hq");
    AMP_button = button(bottom, "AMP_button", "highVol");
    tv_button = button(bottom, "tv_button", "toTv");
    for (QWidget* w : {static_cast<QWidget*>(load_button), static_cast<QWidget*>(hq_button),
                       static_cast<QWidget*>(AMP_button), static_cast<QWidget*>(tv_button)})
        row->addWidget(w);
    // Stretches on both sides keep the transport group in the middle of the free space.
    row->addStretch(1);

    auto* center = new QWidget(bottom);
    center->setObjectName("Bottom_center");
    auto* transport = new QHBoxLayout(center);
    transport->setContentsMargins(0, 0, 0, 0);
    video_settings_button = button(center, "video_settings_button", "brightness");
    equalizer_button = button(center, "equalizer_button", "equalizer");
    backward_button = button(center, "backward_button", "prev");
    play_button = button(center, "play_button", "play");
    forward_button = button(center, "forward_button", "next");
    repeat_button = button(center, "repeat_button", "repeat");
    shuffle_button = button(center, "shuffle_button", "shuffle");
    for (QWidget* w : {video_settings_button, equalizer_button, backward_button, play_button, forward_button,
                       repeat_button, shuffle_button})
        transport->addWidget(w);
    row->addWidget(center);
    row->addStretch(1);

    volume_button = button(bottom, "volume_button", "volume");
    volume_gauge = new SkinnedSlider(Qt::Horizontal, bottom);
    volume_gauge->setObjectName("volume_gauge");
    // The 0..100 range matches the volumes that OnVolumeGauge hands to SetVolume.
    volume_gauge->setRange(0, 100);
    volume_gauge->setFixedWidth(60);
    volume_gauge->setFocusPolicy(Qt::NoFocus);
    volume_gauge->installEventFilter(this);
    FullScr_button = button(bottom, "FullScr_button", "fullScrn");
    row->addWidget(volume_button);
    row->addWidget(volume_gauge);
    row->addWidget(FullScr_button);
    strip->addWidget(bottom);

    playlist_ = new TfrPlaylist(this);
    playlist_->setObjectName("Playlist");
    playlist_->setFixedWidth(kPlaylistWidth);
    // The playlist starts hidden.
    playlist_->hide();
    outer->addWidget(playlist_);

    connect(play_button, &QAbstractButton::clicked, this, &TfrmMain::PlayButtonClick);
    connect(backward_button, &QAbstractButton::clicked, this, [this] { commands_->Run("previous"); });
    connect(forward_button, &QAbstractButton::clicked, this, [this] { commands_->Run("next"); });
    // Shuffle and repeat flip the playlist's own flag, and the button's skin element then shows
    // the new state.
    connect(shuffle_button, &QAbstractButton::clicked, this, [this] {
        playlist_->shuffle = !playlist_->shuffle;
        SetButtonElement(shuffle_button, playlist_->shuffle ? "shuffleOn" : "shuffle");
    });
    connect(repeat_button, &QAbstractButton::clicked, this, [this] {
        playlist_->loop = !playlist_->loop;
        SetButtonElement(repeat_button, playlist_->loop ? "repeatOn" : "repeat");
    });
    connect(load_button, &QAbstractButton::clicked, this, [this] { commands_->Run("open-file"); });
    // These buttons switch between levels 0 and 1. Any other level, 2 for instance, goes to 0.
    connect(hq_button, &QAbstractButton::clicked, this, [this] { ApplyHQ(fHQ == 0 ? 1 : 0); });
    connect(AMP_button, &QAbstractButton::clicked, this, [this] { ApplyAMP(fAMPs == 0 ? 1 : 0); });
    connect(volume_button, &QAbstractButton::clicked, this, [this] { commands_->Run("mute"); });
    // The windows are reached only when clicked, so they do not have to exist while the layout is
    // built.
    connect(equalizer_button, &QAbstractButton::clicked, this, [this] { equalizerWindow_->Toggle(); });
    connect(video_settings_button, &QAbstractButton::clicked, this, [this] { videoWindow_->Toggle(); });
    connect(tv_button, &QAbstractButton::clicked, this, &TfrmMain::tv_buttonClick);
    connect(FullScr_button, &QAbstractButton::clicked, this, [this] { commands_->Run("full-screen"); });

    // A failed opening closes what played before, so a medium open after it is a later opening's,
    // which took over while the source opened in the event loop: that one answers for itself.
    playlist_->openFile = [this](const QString& path) { return OpenFile(path) || player_->fState.Contains(psOpened); };
    // The count of entries that failed in a round is filled into the named text and shown in a
    // modal error window.
    playlist_->roundFailed = [this](qsizetype failed) {
        TEForm::ShowModal(this, NamedText("strEntriesNotPlayed").arg(failed));
    };
    // The skin pictures are drawn at the window's device pixel ratio.
    const qreal ratio = devicePixelRatioF();
    playlist_->SetPanelsPicture(SkinPicture("Bitmap_panels", SkinElementSize("Bitmap_panels"), ratio));
    playlist_->SetBackgroundTile(SkinPicture("pltexture", SkinElementSize("pltexture"), ratio));
    for (const auto& [tool, element] :
         {std::pair{playlist_->btn_open, "plopenfile"}, std::pair{playlist_->btn_add, "pladdlist"},
          std::pair{playlist_->btn_save, "plsave"}})
        tool->setIcon(QIcon(SkinPicture(element, SkinElementSize(element), ratio)));
    // Open replaces the playlist, while add keeps its entries.
    connect(playlist_->btn_open, &QAbstractButton::clicked, this, [this] { OpenDialog(true); });
    connect(playlist_->btn_add, &QAbstractButton::clicked, this, [this] { OpenDialog(false); });
    connect(playlist_->btn_save, &QAbstractButton::clicked, this, &TfrmMain::SavePlaylist);
}
