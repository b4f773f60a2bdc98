#pragma once
// TfrmMain, the player's main window: the video panel, the control strip under it, the playlist at
// its right edge and the context menu. It turns user input into engine and playlist calls and the
// engine's messages into display updates. Application thread only.
#include "platform/messages/Messages.h"
#include "ui/main/DisplayOut.h"
#include "ui/main/PointerRest.h"
#include "ui/main/VideoClickQualifier.h"
#include "video/DisplayMode.h"

#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QUrl;
class QAction;
class QVBoxLayout;
class DisplayBackend;
class TComponentMonitors;
class ConfirmedWindowState;
class ControlBarFit;
class TFScreen;
class QFileDialog;
class QLabel;
class QMenu;
class QSlider;
class QAbstractButton;
class SkinnedButton;
class SkinnedSlider;
class RemoteControl;
class AbLoop;
class OnScreenMessages;
class WindowCommands;
class TDSP_Form;
class TForm_Video;
class TDSPlayer;
class SleepInhibitor;
class TfrPlaylist;
class VideoPanel;
class SeekPreview;
class SongView;

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // The filter modules come from the program's own folder (DefaultFiltersDir), or from `filtersDir`.
    TfrmMain();
    explicit TfrmMain(std::string filtersDir);
    // With the display outputs of `displays` instead of the machine's own.
    TfrmMain(std::string filtersDir, std::unique_ptr<DisplayBackend> displays);
    ~TfrmMain() override;  // the destruction steps: settings written, engine destroyed

    // The start-up sequence. False when the engine could not be made: its message was shown and
    // the application told to quit.
    bool Start();

    // Opens a local file or a stream through the engine (the playlist's way of playing); false,
    // with the error window, when it cannot be played (a missing file too), and then nothing plays.
    bool OpenFile(const QString& path);
    // Applies a command line (program path first); the own one when none is given. False when it
    // holds no arguments. Only the own "-INSTALL" ends the process.
    bool HandleCommandLine(const std::optional<QStringList>& arguments);
    // The own command line as main read it from argv, instead of Qt's reading.
    void UseOwnArguments(const QStringList& arguments) { ownArguments_ = arguments; }
    void ApplyHQ(int value);
    void ApplyAMP(int value);
    // The volume button: mute on or off.
    void ToggleMute();
    void ChangeVolumeBy(int delta);
    void set100percent(int frameWidth, int frameHeight);
    void BuildTrackMenus();
    // The ticks of the speed and track menus follow what the engine plays.
    void SpeedChanged();
    void TrackChanged();
    // The play button: the open dialog when nothing is open, play/pause while a medium plays,
    // else the playlist's next entry.
    void PlayButtonClick();
    // A later start's or the desktop's request to show the player: shown, raised and activated,
    // un-minimised, and left in full screen or TV output when it is in them.
    void BringToFront();
    // "Close": ends the application without the close request's resume point.
    void Terminate();

    // ---- display modes (DisplayModes.cpp) ----
    // Toggles between the normal window and full screen on its monitor; nothing during TV output.
    void ToFullScreen();
    // The TV button: TV output on, or off again.
    void tv_buttonClick();
    // The video onto a window covering another monitor, attaching a dark output when the desktop
    // has only one; the main window keeps only its control bar.
    void ToSecondMonitor();
    // Back from TV output: the video in the main window, an attached output detached.
    void BackFromScond();
    // The monitor component's notices: the TV button's state, and the return from TV output when
    // its monitor is gone.
    void DisplayChanged();
    void MonitorsChanged();
    TDisplayOut Out() const { return FOut; }

    TDSPlayer* Player() const { return player_.get(); }
    // What is shown of a medium without video (its cover, title, artist, album).
    const SongView* Song() const { return song_.get(); }
    TfrPlaylist* Playlist() const { return playlist_; }
    QMenu* PopMenu() const { return popMenu_; }
    // Every user command, by key, menu item, button or the desktop's remote control.
    WindowCommands& Commands() { return *commands_; }
    // Subtitle files dropped while a video plays are added to the subtitle menu and shown; false
    // (the drop goes to the playlist) when the drop holds anything else or nothing plays.
    bool DropSubtitleFiles(const QList<QUrl>& urls);
    // Dropped names: subtitle files join the subtitle menu, anything else replaces the playlist.
    void DropUrls(const QList<QUrl>& urls);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class WindowCommands;

    void BuildLayout();  // MainWindowLayout.cpp
    // Settings (MainWindowSettings.cpp).
    void RestoreLanguage();
    void RestorePlacement();
    void RestorePlayerSettings();
    void StoreSettings();
    void OnEngineMessage(uint32_t message, WPARAM wParam, LPARAM lParam);
    void OnPlayerOpened();
    // Subtitle files whose reading failed in the background: said, and their menu entries off.
    void ShowSubtitleFailures();
    void WarnOfSubtitleFailures(const QStringList& failures);
    void OnPlayerState(WPARAM state);
    void OnTimer();
    void ShowTheEnd();
    void OnVideoRelease(QMouseEvent* event);
    void OnSeekDrag(int x);
    void OnSeekRelease(int x);
    void OnVolumeGauge(int x);
    void StopBeforeClosing(bool keepResumePoint);
    void RegisterMediaKeys();
    void UnregisterMediaKeys();
    void OpenDialog(bool replace);
    void SavePlaylist();
    void OpenUrl();
    void ShowOpenFailure(bool tell = true);
    void ChooseLanguage(int language);
    void ApplyComposedTexts();
    void ChooseFill(TDisplayMode mode);
    void SetStayOnTop(bool on);
    void TogglePlaylist();
    void SetButtonElement(SkinnedButton* button, const char* element);
    // Display modes (DisplayModes.cpp).
    void FloatStrip();
    void PlaceFloatingStrip();
    void DockStrip();
    void OnVideoPointerMoved(QPoint position);
    void HideRestingControls();
    void ReturnFromTV();

    const std::string filtersDir_;
    MessageTarget screen_;
    std::unique_ptr<TDSPlayer> player_;
    std::unique_ptr<WindowCommands> commands_;
    std::unique_ptr<RemoteControl> remote_;
    std::unique_ptr<OnScreenMessages> messages_;
    AbLoop* loop_ = nullptr;
    std::optional<QStringList> ownArguments_;
    std::unique_ptr<SleepInhibitor> inhibitor_;
    std::unique_ptr<TDSP_Form> equalizerWindow_;  // both use the engine: gone before it
    std::unique_ptr<TForm_Video> videoWindow_;
    VideoClickQualifier videoClicks_;
    PointerRest pointerRest_;
    TDisplayOut FOut = doNormal;
    QRect fOldSize;
    ConfirmedWindowState* stateConfirmation_ = nullptr;  // the return from full screen on Wayland
    bool fOldPlaylistShow = false;
    QString mon2x;                 // the output attached for TV output
    bool changingOutput_ = false;  // TV output being switched: display notices wait
    TComponentMonitors* MultiMon = nullptr;
    std::unique_ptr<TFScreen> FScreen_;
    std::unique_ptr<SeekPreview> preview_;
    std::unique_ptr<SongView> song_;
    HWND fWND = 0;  // the video panel's surface, the engine's own
    QString PlayedFile;
    int fHQ = 0;
    int fAMPs = 0;
    bool fDragScroll = false;
    bool endShown_ = false;  // stopped at the end of the medium: the bar shows the end
    QString openFilter_;     // built once, in the language of the first open
    bool terminating_ = false;
    bool closing_ = false;  // the graph and the drawing stopped for good

    VideoPanel* TV = nullptr;
    QVBoxLayout* videoColumn_ = nullptr;  // the video panel above the docked control strip
    TfrPlaylist* playlist_ = nullptr;
    QWidget* panel = nullptr;
    QWidget* bottom_ = nullptr;  // the control bar's row of buttons
    ControlBarFit* barFit_ = nullptr;
    QLabel* TimePos = nullptr;
    QLabel* TimeAll = nullptr;
    SkinnedSlider* progress = nullptr;
    SkinnedSlider* volume_gauge = nullptr;
    SkinnedButton* play_button = nullptr;
    SkinnedButton* backward_button = nullptr;
    SkinnedButton* forward_button = nullptr;
    SkinnedButton* shuffle_button = nullptr;
    SkinnedButton* repeat_button = nullptr;
    SkinnedButton* equalizer_button = nullptr;
    SkinnedButton* video_settings_button = nullptr;
    SkinnedButton* load_button = nullptr;
    SkinnedButton* hq_button = nullptr;
    SkinnedButton* AMP_button = nullptr;
    SkinnedButton* tv_button = nullptr;
    SkinnedButton* volume_button = nullptr;
    SkinnedButton* FullScr_button = nullptr;
    QMenu* popMenu_ = nullptr;
    QAction* mnFileInfo = nullptr;
    QAction* mnOnTOP = nullptr;
    bool stayOnTop_ = false;
    QTimer Timer;
};
