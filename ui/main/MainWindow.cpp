#include "ui/main/MainWindow.h"

#include "app/commandline/CommandLine.h"
#include "app/settings/AudioLanguagesSetting.h"
#include "app/settings/Settings.h"
#include "engine/DSPlayer.h"
#include "engine/EqualizerBands.h"
#include "engine/FiltersFolder.h"
#include "integration/update/WebPage.h"
#include "platform/desktop/MediaKeyGrab.h"
#include "platform/desktop/Mpris2Service.h"
#include "platform/desktop/SleepInhibitor.h"
#include "platform/displays/DisplayBackend.h"
#include "playlist/frPlaylist.h"
#include "ui/associations/formRegisterFiles.h"
#include "ui/dialogs/formError.h"
#include "ui/dialogs/frFileInfo.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/equalizer/formDSP.h"
#include "ui/fullscreen/FScreen.h"
#include "ui/main/ConfirmedWindowState.h"
#include "ui/main/ControlBarFit.h"
#include "ui/main/DesktopRemote.h"
#include "ui/main/MenuTags.h"
#include "ui/main/OptimalSize.h"
#include "ui/main/SongView.h"
#include "ui/main/WindowFlags.h"
#include "ui/main/WindowMetrics.h"
#include "ui/monitors/ComponentMonitors.h"
#include "ui/preview/SeekPreview.h"
#include "ui/skin/SkinPicture.h"
#include "ui/skin/SkinnedButton.h"
#include "ui/skin/SkinnedSlider.h"
#include "ui/translations/ApplyTable.h"
#include "ui/translations/DesktopLanguage.h"
#include "ui/translations/Translations.h"
#include "ui/update/StartUpdateCheck.h"
#include "ui/videoproc/formVideo.h"
#include "video/Letterbox.h"
#include "video/VideoPanel.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDesignWidth = 885, kDesignHeight = 546;
constexpr int kPlaylistWidth = 260;
constexpr int kTagLanguageBase = 770;
constexpr int kTagFillBase = 70;
constexpr int kHQSharpness = 77, kHQVibrance = 42;

}  // namespace

TfrmMain::TfrmMain() : TfrmMain(DefaultFiltersDir()) {}

TfrmMain::TfrmMain(std::string filtersDir) : TfrmMain(std::move(filtersDir), MakeDisplayBackend()) {}

TfrmMain::TfrmMain(std::string filtersDir, std::unique_ptr<DisplayBackend> displays)
    : filtersDir_(std::move(filtersDir)),
      screen_([this](uint32_t message, WPARAM wParam, LPARAM lParam) { OnEngineMessage(message, wParam, lParam); }),
      FScreen_(std::make_unique<TFScreen>()),
      preview_(std::make_unique<SeekPreview>(filtersDir_))
{
    setObjectName("TfrmMain");
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kDesignWidth, kDesignHeight);
    setAcceptDrops(true);
    BuildLayout();
    BuildMenu();
    // What gives way first when the bar is narrow: the boosters, TV and the small windows, then
    // the order switches, opening, the volume gauge and full screen (each has a key or an entry).
    barFit_ = new ControlBarFit(*bottom_,
                                {hq_button, AMP_button, tv_button, video_settings_button, equalizer_button,
                                 shuffle_button, repeat_button, load_button, volume_gauge, FullScr_button},
                                {backward_button, play_button, forward_button, volume_button}, *popMenu_);
    RegisterWindowTexts(this, "TfrmMain");
    fWND = TV->VideoHandle();
    stateConfirmation_ = new ConfirmedWindowState(*this);
    MultiMon = new TComponentMonitors(this, std::move(displays));
    connect(MultiMon, &TComponentMonitors::OnDispCh, this, &TfrmMain::DisplayChanged);
    connect(MultiMon, &TComponentMonitors::OnArrival, this, &TfrmMain::MonitorsChanged);
    connect(MultiMon, &TComponentMonitors::OnRemove, this, &TfrmMain::MonitorsChanged);
    MonitorsChanged();
    Timer.setInterval(100);
    connect(&Timer, &QTimer::timeout, this, &TfrmMain::OnTimer);
    Timer.start();
}

TfrmMain::~TfrmMain()
{
    if (!mon2x.isEmpty()) BackFromScond();  // an attached output does not outlive the window
    UnregisterMediaKeys();
    Timer.stop();
    if (!player_) return;
    player_->CloseFile();
    WriteSetting(kFillValue, player_->Fill(), SettingsKey::Video);
    WriteSetting(kHQValue, fHQ, SettingsKey::Video);
    WriteSetting(kAmpValue, fAMPs, SettingsKey::Audio);
    WriteSetting(kLastXValue, x(), SettingsKey::Video);
    WriteSetting(kLastYValue, y(), SettingsKey::Video);
    // Without a sound server the engine has no volume of its own: the stored one stays.
    if (player_->HasSoundOutput()) WriteSetting(kVolumeValue, player_->Volume(), SettingsKey::Audio);
    videoWindow_.reset();
    equalizerWindow_.reset();
    song_.reset();
    player_.reset();
}

// ---- layout ----

void TfrmMain::BuildLayout()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* left = videoColumn_ = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    outer->addLayout(left, 1);

    TV = new VideoPanel(this);
    TV->setObjectName("TV");
    TV->installEventFilter(this);
    TV->Surface()->installEventFilter(this);
    left->addWidget(TV, 1);

    panel = new QWidget(this);
    panel->setObjectName("panel");
    panel->setFixedHeight(kStripHeight);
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
    TimePos->setFixedWidth(46);
    progress = new SkinnedSlider(Qt::Horizontal, b2);
    progress->setObjectName("progress");
    progress->setCursor(Qt::PointingHandCursor);
    progress->setRange(0, 0);
    progress->setFocusPolicy(Qt::NoFocus);  // the window's keys stay the window's after a click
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
    playlist_->hide();
    outer->addWidget(playlist_);

    connect(play_button, &QAbstractButton::clicked, this, &TfrmMain::PlayButtonClick);
    connect(backward_button, &QAbstractButton::clicked, this, [this] { playlist_->Prev(); });
    connect(forward_button, &QAbstractButton::clicked, this, [this] { playlist_->Next(); });
    connect(shuffle_button, &QAbstractButton::clicked, this, [this] {
        playlist_->shuffle = !playlist_->shuffle;
        SetButtonElement(shuffle_button, playlist_->shuffle ? "shuffleOn" : "shuffle");
    });
    connect(repeat_button, &QAbstractButton::clicked, this, [this] {
        playlist_->loop = !playlist_->loop;
        SetButtonElement(repeat_button, playlist_->loop ? "repeatOn" : "repeat");
    });
    connect(load_button, &QAbstractButton::clicked, this, [this] { OpenDialog(true); });
    connect(hq_button, &QAbstractButton::clicked, this, [this] { ApplyHQ(fHQ == 0 ? 1 : 0); });
    connect(AMP_button, &QAbstractButton::clicked, this, [this] { ApplyAMP(fAMPs == 0 ? 1 : 0); });
    connect(volume_button, &QAbstractButton::clicked, this, &TfrmMain::ToggleMute);
    connect(equalizer_button, &QAbstractButton::clicked, this, [this] { equalizerWindow_->Toggle(); });
    connect(video_settings_button, &QAbstractButton::clicked, this, [this] { videoWindow_->Toggle(); });
    connect(tv_button, &QAbstractButton::clicked, this, &TfrmMain::tv_buttonClick);
    connect(FullScr_button, &QAbstractButton::clicked, this, &TfrmMain::ToFullScreen);

    // A failed opening closes what played before, so a medium open after it is a later opening's,
    // which took over while the source opened in the event loop: that one answers for itself.
    playlist_->openFile = [this](const QString& path) { return OpenFile(path) || player_->fState.Contains(psOpened); };
    playlist_->roundFailed = [this](qsizetype failed) {
        TEForm::ShowModal(this, NamedText("strEntriesNotPlayed").arg(failed));
    };
    const qreal ratio = devicePixelRatioF();
    playlist_->SetPanelsPicture(SkinPicture("Bitmap_panels", SkinElementSize("Bitmap_panels"), ratio));
    playlist_->SetBackgroundTile(SkinPicture("pltexture", SkinElementSize("pltexture"), ratio));
    for (const auto& [tool, element] : {std::pair{playlist_->btn_open, "plopenfile"},
                                        std::pair{playlist_->btn_add, "pladdlist"}, std::pair{playlist_->btn_save, "plsave"}})
        tool->setIcon(QIcon(SkinPicture(element, SkinElementSize(element), ratio)));
    connect(playlist_->btn_open, &QAbstractButton::clicked, this, [this] { OpenDialog(true); });
    connect(playlist_->btn_add, &QAbstractButton::clicked, this, [this] { OpenDialog(false); });
    connect(playlist_->btn_save, &QAbstractButton::clicked, this, &TfrmMain::SavePlaylist);
}

QAction* TfrmMain::AddAction(QMenu* menu, const char* name, int tag)
{
    auto* action = menu->addAction(QString());
    action->setObjectName(name);
    if (tag) action->setProperty(kTagProperty, tag);
    return action;
}

void TfrmMain::BuildMenu()
{
    popMenu_ = new QMenu(this);
    popMenu_->setObjectName("PopMenu");
    connect(AddAction(popMenu_, "N18"), &QAction::triggered, this, [this] { OpenDialog(true); });
    connect(AddAction(popMenu_, "N20"), &QAction::triggered, this, &TfrmMain::OpenUrl);

    QMenu* language = popMenu_->addMenu(QString());
    language->menuAction()->setObjectName("Z1");
    auto* languages = new QActionGroup(language);
    for (const auto& [name, tag] : {std::pair{"mnLang1", kTagLanguageBase + 1}, std::pair{"N22", kTagLanguageBase + 2}}) {
        QAction* item = AddAction(language, name, tag);
        item->setCheckable(true);
        item->setChecked(tag == kTagLanguageBase + 1);
        languages->addAction(item);
        connect(item, &QAction::triggered, this, [this, tag] { ChooseLanguage(tag - kTagLanguageBase); });
    }

    QMenu* settings = popMenu_->addMenu(QString());
    settings->menuAction()->setObjectName("N3");
    QAction* associations = AddAction(settings, "N7");
    connect(associations, &QAction::triggered, this, [this, associations] { ChangeFileRegs(associations, this); });
    mnOnTOP = AddAction(settings, "mnOnTOP");
    mnOnTOP->setCheckable(true);
    connect(mnOnTOP, &QAction::toggled, this, &TfrmMain::SetStayOnTop);

    QMenu* aspect = popMenu_->addMenu(QString());
    aspect->menuAction()->setObjectName("N8");
    aspect->menuAction()->setProperty(kTagProperty, 999);
    auto* modes = new QActionGroup(aspect);
    for (const auto& [name, tag] : {std::pair{"N10", kTagFillBase + 1}, std::pair{"N1691", kTagFillBase + 3}}) {
        QAction* item = AddAction(aspect, name, tag);
        item->setCheckable(true);
        item->setChecked(tag == kTagFillBase + 1);
        modes->addAction(item);
        connect(item, &QAction::triggered, this, [this, tag] { ChooseFill(tag); });
    }
    aspect->addSeparator();
    connect(AddAction(aspect, "mnSet100prc"), &QAction::triggered, this, [this] {
        if (player_ && player_->fState.Contains(psOpened))
            set100percent(player_->RealVideoSize.cx, player_->RealVideoSize.cy);
    });

    connect(AddAction(popMenu_, "N14"), &QAction::triggered, this, &TfrmMain::TogglePlaylist);
    mnFileInfo = AddAction(popMenu_, "mnFileInfo");
    mnFileInfo->setEnabled(false);  // until a medium is opened
    connect(mnFileInfo, &QAction::triggered, this, [this] { TfrFileInfo::ShowFor(PlayedFile, this); });
    for (const auto& [name, tag] : {std::pair{"N21", kTagVideoTracks}, std::pair{"N1", kTagAudioTracks},
                                    std::pair{"N2", kTagSubtitles}}) {
        QMenu* tracks = popMenu_->addMenu(QString());
        tracks->menuAction()->setObjectName(name);
        tracks->menuAction()->setProperty(kTagProperty, tag);
    }

    QMenu* help = popMenu_->addMenu(QString());
    help->menuAction()->setObjectName("N9");
    connect(AddAction(help, "N17"), &QAction::triggered, this, [this] { StartUpdateCheck(true, this); });
    connect(AddAction(help, "N6"), &QAction::triggered, this, [] { OpenVendorPage(VendorPage::Help); });
    connect(AddAction(help, "mnSupport"), &QAction::triggered, this, [] { OpenVendorPage(VendorPage::Support); });
    connect(AddAction(help, "N5"), &QAction::triggered, this, [this] { TfrmAbout::ShowModal(this); });
    connect(AddAction(popMenu_, "N4"), &QAction::triggered, this, &TfrmMain::Terminate);
}

// Depth first over the menu, as the track menus are found by their tags.
QAction* TfrmMain::FindByTag(int tag)
{
    std::function<QAction*(QMenu*)> search = [&](QMenu* menu) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (action->property(kTagProperty).toInt() == tag) return action;
            if (action->menu())
                if (QAction* found = search(action->menu())) return found;
        }
        return nullptr;
    };
    return search(popMenu_);
}

void TfrmMain::SetButtonElement(SkinnedButton* button, const char* element)
{
    button->setElement(element);
    button->update();
}

// ---- start-up ----

bool TfrmMain::Start()
{
    RegisterMediaKeys();
    // A stored choice wins; without one the desktop's language chooses, and nothing is stored.
    int32_t language = 0;
    ReadSetting(kLanguageValue, SettingsKey::Video, language);
    if (!SetActiveLanguage(language)) SetActiveLanguage(DesktopLanguage());
    if (QAction* item = FindByTag(kTagLanguageBase + ActiveLanguage())) item->setChecked(true);
    ApplyComposedTexts();

    player_ = std::make_unique<TDSPlayer>(screen_.Handle(), fWND, filtersDir_, screen_.Handle());
    player_->SetAudioLanguages(PreferredAudioLanguages());
    if (!player_->ErrorMessage.empty()) {
        QMessageBox::critical(nullptr, windowTitle(), QString::fromStdString(player_->ErrorMessage));
        player_.reset();
        QCoreApplication::exit(1);
        return false;
    }
    equalizerWindow_ = std::make_unique<TDSP_Form>(*player_, this);
    videoWindow_ = std::make_unique<TForm_Video>(*player_, this);
    song_ = std::make_unique<SongView>(*player_);
    connect(song_.get(), &SongView::Shown, this, [this](const QString& caption) {
        setWindowTitle(caption);
        if (mpris_) mpris_->Changed();
    });
    if (player_->NO_Direct3D) {
        barFit_->Exclude(hq_button);
        barFit_->Exclude(video_settings_button);
        if (QAction* aspect = FindByTag(999)) aspect->setEnabled(false);
    }

    int32_t lastX = 0, lastY = 0;
    const bool stored = ReadWindowPos(lastX, lastY);
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect desktop = primary ? primary->virtualGeometry() : QRect();
    if (stored && desktop.contains(lastX, lastY)) {
        move(lastX, std::max(lastY, 20));
    } else if (primary) {
        const QRect area = primary->geometry();
        move(area.left() + area.width() / 2 - width() / 2, area.top() + area.height() / 2 - height() / 2);
    }

    for (int band = 0; band < kUserBands; ++band) {
        int32_t value = kFlatBandValue;
        ReadSetting(EqualizerBandValue(band), SettingsKey::Audio, value);
        player_->SetEQBand(band, value);
    }
    int32_t eqOn = 0;
    ReadSetting(kEqualizerOnValue, SettingsKey::Audio, eqOn);
    player_->SetEQEnable(eqOn == 1);
    int32_t volume = 100;
    ReadSetting(kVolumeValue, SettingsKey::Audio, volume);
    player_->SetVolume(volume);
    int32_t amp = 0;
    ReadSetting(kAmpValue, SettingsKey::Audio, amp);
    ApplyAMP(amp == 1 ? 1 : 0);
    int32_t fill = player_->Fill();
    ReadSetting(kFillValue, SettingsKey::Video, fill);
    if (QAction* item = FindByTag(kTagFillBase + fill)) item->setChecked(true);
    int32_t onTop = 0;
    ReadSetting(kStayOnTopValue, SettingsKey::Video, onTop);
    if (onTop > 0) mnOnTOP->setChecked(true);
    player_->SetFill(TDisplayMode(fill));
    // Neither the display nor the machine sleeps while the player runs.
    inhibitor_ = std::make_unique<SleepInhibitor>("Orbisk");
    BuildTrackMenus();
    int32_t hq = 0;
    ReadSetting(kHQValue, SettingsKey::Video, hq);
    ApplyHQ(hq);
    show();
    if (HandleCommandLine(std::nullopt)) return true;
    if (player_->NO_Direct3D) TV->SetCaption(NamedText("IDS_5"));
    return true;
}

bool TfrmMain::HandleCommandLine(const std::optional<QStringList>& arguments)
{
    const std::optional<CommandLine> line =
        ReadCommandLine(arguments ? *arguments : ownArguments_.value_or(QCoreApplication::arguments()));
    if (!line) return false;
    for (const CommandLineSwitch& command : line->switches) {
        switch (command.kind) {
        case CommandLineSwitch::Kind::FullScreen:
            if (FOut == doNormal) ToFullScreen();  // a forwarded switch does not take it out again
            break;
        case CommandLineSwitch::Kind::Install:
            // The installer's run: the association window when something is missing, then the
            // process ends; the reading stopped at this switch. Forwarded by a later start, it
            // only shows the window: what plays here stays.
            ChangeFileRegs(nullptr, this);
            if (!arguments) QTimer::singleShot(300, this, &TfrmMain::Terminate);
            return true;
        case CommandLineSwitch::Kind::Top: move(x(), command.value); break;
        case CommandLineSwitch::Kind::Left: move(command.value, y()); break;
        }
    }
    playlist_->ParseList(line->paths, true);
    return true;
}

// The media keys and the desktop's remote control reach the window from start to close.
void TfrmMain::RegisterMediaKeys()
{
    remote_ = std::make_unique<DesktopRemote>(*this);
    mpris_ = std::make_unique<Mpris2Service>(*remote_);
    mpris_->Start();
    mediaKeys_ = std::make_unique<MediaKeyGrab>(*remote_);
}

void TfrmMain::UnregisterMediaKeys()
{
    mediaKeys_.reset();
    mpris_.reset();
}

void TfrmMain::BringToFront()
{
    if (FOut == doNormal) showNormal();
    else setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// ---- closing ----

void TfrmMain::closeEvent(QCloseEvent* event)
{
    UnregisterMediaKeys();
    StopBeforeClosing(!terminating_);
    event->accept();
    QCoreApplication::quit();
}

void TfrmMain::Terminate()
{
    terminating_ = true;
    StopBeforeClosing(false);
    QCoreApplication::quit();
}

// Every way out passes here before any window is hidden (quitting closes every window): the graph
// and all drawing into the video windows (this one's, full screen's and the TV window's) stop,
// since hiding a window may destroy its surface at once (Wayland). `keepResumePoint`: the close
// request stores where a playing video was.
void TfrmMain::StopBeforeClosing(bool keepResumePoint)
{
    if (!player_ || closing_) return;
    closing_ = true;
    if (keepResumePoint && player_->fState.Contains(psPlayed) && !player_->NOVIDEO && player_->Lengths > 0)
        SaveResumePoint(player_->FPlayedFile, player_->GetPosition());
    player_->Kill();
    player_->CloseFile();
}

// ---- transport and settings ----

void TfrmMain::PlayButtonClick()
{
    if (!player_->fState.Contains(psOpened)) OpenDialog(true);
    else if (player_->fState.Contains(psPlayed)) player_->PlayPause();
    else playlist_->Next();
}

void TfrmMain::ApplyHQ(int value)
{
    fHQ = value;
    const bool on = value == 1;
    player_->SetSharpness(on ? kHQSharpness : 0);
    player_->SetVibrance(on ? kHQVibrance : 0);
    SetButtonElement(hq_button, on ? "hqOn" : "hq");
}

void TfrmMain::ApplyAMP(int value)
{
    fAMPs = value;
    SetButtonElement(AMP_button, value == 1 ? "highVolOn" : "highVol");
    player_->SetAMPEnable(value == 1);
}

void TfrmMain::ToggleMute()
{
    player_->SetMute(!player_->Mute());
    SetButtonElement(volume_button, player_->Mute() ? "volumeOff" : "volume");
}

void TfrmMain::ChangeVolumeBy(int delta)
{
    player_->SetVolume(player_->Volume() + delta);
}

void TfrmMain::ChooseLanguage(int language)
{
    SetActiveLanguage(language);
    if (FOut == doTV) tv_button->setToolTip(NamedText("IDS_44"));  // the table has only the normal hint
    if (QAction* item = FindByTag(kTagLanguageBase + language)) item->setChecked(true);
    WriteSetting(kLanguageValue, ActiveLanguage(), SettingsKey::Video);
    ApplyComposedTexts();
}

// Texts no window table reaches: the playlist's tool hints (its names repeat in the small
// windows) and the subtitle menu's "No subtitles".
void TfrmMain::ApplyComposedTexts()
{
    playlist_->btn_open->setToolTip(NamedText("strPlaylistOpenHint"));
    playlist_->btn_add->setToolTip(NamedText("strPlaylistAddHint"));
    playlist_->btn_save->setToolTip(NamedText("strPlaylistSaveHint"));
    if (player_) BuildTrackMenus();
}

void TfrmMain::ChooseFill(int tag)
{
    player_->SetFill(TDisplayMode(tag - kTagFillBase));
    if (QAction* item = FindByTag(tag)) item->setChecked(true);
    set100percent(player_->RealVideoSize.cx, player_->RealVideoSize.cy);
}

void TfrmMain::SetStayOnTop(bool on)
{
    ChangeWindowFlags(this, on ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint);
    WriteSetting(kStayOnTopValue, on ? 1 : 0, SettingsKey::Video);
}

void TfrmMain::TogglePlaylist()
{
    playlist_->setVisible(!playlist_->isVisible());
}

void TfrmMain::set100percent(int, int frameHeight)
{
    if (playlist_->isVisible() || FOut != doNormal) return;
    const double aspect = player_->Fill() == dm16x9forced ? kWideAspect : player_->GetAspectRatio();
    const QScreen* screen = this->screen();
    const QSize area = OptimalVideoArea(frameHeight, aspect, screen ? screen->size() : QSize());
    if (area.isEmpty()) return;
    // The client area: the picture above the control strip (the frame is the window manager's).
    resize(area.width(), area.height() + panel->height());
    QCoreApplication::processEvents();
}
