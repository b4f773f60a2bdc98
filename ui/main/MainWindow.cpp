#include "ui/main/MainWindow.h"

#include "app/commandline/CommandLine.h"
#include "app/settings/AudioLanguagesSetting.h"
#include "app/settings/Settings.h"
#include "engine/DSPlayer.h"
#include "engine/FiltersFolder.h"
#include "platform/desktop/SleepInhibitor.h"
#include "platform/displays/DisplayBackend.h"
#include "playlist/frPlaylist.h"
#include "ui/associations/formRegisterFiles.h"
#include "ui/commands/CommandTable.h"
#include "ui/equalizer/formDSP.h"
#include "ui/fullscreen/FScreen.h"
#include "ui/main/AbLoop.h"
#include "ui/main/ConfirmedWindowState.h"
#include "ui/main/ContextMenu.h"
#include "ui/main/ControlBarFit.h"
#include "ui/main/MenuTags.h"
#include "ui/main/OnScreenMessages.h"
#include "ui/main/OptimalSize.h"
#include "ui/main/RemoteControl.h"
#include "ui/main/SongView.h"
#include "ui/main/TrackMenus.h"
#include "ui/main/WindowCommands.h"
#include "ui/main/WindowFlags.h"
#include "ui/main/WindowMetrics.h"
#include "ui/monitors/ComponentMonitors.h"
#include "ui/preview/SeekPreview.h"
#include "ui/skin/SkinnedButton.h"
#include "ui/skin/SkinnedSlider.h"
#include "ui/translations/Translations.h"
#include "ui/videoproc/formVideo.h"
#include "video/Letterbox.h"
#include "video/VideoPanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QToolButton>

namespace {

constexpr int kDesignWidth = 885, kDesignHeight = 546;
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
    commands_ = std::make_unique<WindowCommands>(*this);
    BuildLayout();
    popMenu_ = BuildContextMenu(
        this, [this](const Command& command, const CommandArgument& argument) { commands_->Run(command, argument); });
    mnFileInfo = popMenu_->findChild<QAction*>("mnFileInfo");
    mnOnTOP = popMenu_->findChild<QAction*>("mnOnTOP");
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
    StoreSettings();
    videoWindow_.reset();
    equalizerWindow_.reset();
    song_.reset();
    player_.reset();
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
    RestoreLanguage();
    ApplyComposedTexts();

    player_ = std::make_unique<TDSPlayer>(screen_.Handle(), fWND, filtersDir_, screen_.Handle());
    player_->SetAudioLanguages(PreferredAudioLanguages());
    if (!player_->ErrorMessage.empty()) {
        QMessageBox::critical(nullptr, windowTitle(), QString::fromStdString(player_->ErrorMessage));
        player_.reset();
        QCoreApplication::exit(1);
        return false;
    }
    messages_ =
        std::make_unique<OnScreenMessages>([this](const QString& text) { player_->ShowMessage(text.toStdString()); });
    loop_ = new AbLoop(
        [this]() -> std::optional<int32_t> {
            const TPlayerState state = player_->fState;
            if (!state.Contains(psPlayed) || state.Contains(psPaused)) return std::nullopt;
            return player_->GetPosition();
        },
        [this](int32_t ms) { player_->SetPosition(ms); }, this);
    connect(loop_, &AbLoop::Changed, this, [this] {
        QList<int> marks;
        for (const std::optional<int32_t> end : {loop_->A(), loop_->B()})
            if (end) marks << *end;
        progress->SetMarks(marks);
    });
    equalizerWindow_ = std::make_unique<TDSP_Form>(*player_, this);
    videoWindow_ = std::make_unique<TForm_Video>(*player_, this);
    song_ = std::make_unique<SongView>(*player_);
    connect(song_.get(), &SongView::Shown, this, [this](const QString& caption) {
        setWindowTitle(caption);
        if (remote_) remote_->Changed();
    });
    if (player_->NO_Direct3D) {
        barFit_->Exclude(hq_button);
        barFit_->Exclude(video_settings_button);
        if (QAction* aspect = FindByTag(popMenu_, kTagAspectMenu)) aspect->setEnabled(false);
    }
    RestorePlacement();
    RestorePlayerSettings();
    // Neither the display nor the machine sleeps while the player runs.
    inhibitor_ = std::make_unique<SleepInhibitor>("Orbisk");
    BuildTrackMenus();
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
void TfrmMain::RegisterMediaKeys() { remote_ = std::make_unique<RemoteControl>(*this); }

void TfrmMain::UnregisterMediaKeys() { remote_.reset(); }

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

void TfrmMain::ChangeVolumeBy(int delta) { player_->SetVolume(player_->Volume() + delta); }

void TfrmMain::ChooseLanguage(int language)
{
    SetActiveLanguage(language);
    if (FOut == doTV) tv_button->setToolTip(NamedText("IDS_44"));  // the table has only the normal hint
    if (QAction* item = FindByTag(popMenu_, kTagLanguageBase + language)) item->setChecked(true);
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

void TfrmMain::ChooseFill(TDisplayMode mode)
{
    player_->SetFill(mode);
    if (QAction* item = FindByTag(popMenu_, kTagFillBase + mode)) item->setChecked(true);
    set100percent(player_->RealVideoSize.cx, player_->RealVideoSize.cy);
}

void TfrmMain::SetStayOnTop(bool on)
{
    ChangeWindowFlags(this, on ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint);
    WriteSetting(kStayOnTopValue, on ? 1 : 0, SettingsKey::Video);
    stayOnTop_ = on;
    mnOnTOP->setChecked(on);
}

void TfrmMain::TogglePlaylist() { playlist_->setVisible(!playlist_->isVisible()); }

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

void TfrmMain::BuildTrackMenus()
{
    ::BuildTrackMenus(popMenu_, *player_, [this](double index) { commands_->Run("select-track", index); });
}

void TfrmMain::TrackChanged() { TickPlayedTracks(popMenu_, *player_); }

void TfrmMain::SpeedChanged() { TickSpeed(popMenu_, player_->Rate()); }
