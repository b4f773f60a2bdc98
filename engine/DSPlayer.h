#pragma once
// TDSPlayer, the playback engine: one per process, made by the main window. It keeps the video
// renderer, the audio DSP filter, the audio decoder and the sound renderer for the life of the
// process and builds one graph per medium (splitter, video decoder) around them. It tells the
// main window what happens only by posting messages to it (PlayerTypes.h); graph events reach it
// as WM_GRAPH_NOTIFY on a message target of its own.
//
// Threads: everything on the application thread. OpenFile lets the application's event loop run
// while the splitter opens the source on a thread of its own (a network source can take up to the
// splitter's time-out); an OpenFile or Destroy arriving meanwhile abandons that open.
#include "audio/IDCCompressor.h"
#include "audio/IDCDynamicAmplify.h"
#include "audio/IDCEqualizer.h"
#include "audio/dspInterfaces.h"
#include "engine/FilterLoader.h"
#include "engine/PlayerTypes.h"
#include "filters/audio/LavAudioSettings.h"
#include "filters/splitter/LavSplitterSettings.h"
#include "filters/video/LavVideoSettings.h"
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/GraphInterfaces.h"
#include "platform/messages/Messages.h"
#include "video/DisplayMode.h"
#include "video/ID2R2.h"
#include "video/ISubtitleChoice.h"
#include "video/pictures/ReferencePictures.h"

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SourceOpening;

class TDSPlayer {
public:
    static constexpr int kMaxStreams = 32;

    // screen: the main window (receives the messages); videoPanel: the surface to draw into;
    // filtersPath: the folder of the filter modules, ending with '/'; subtitleWindow: given to
    // the renderer. ErrorMessage is empty afterwards on success.
    TDSPlayer(HWND screen, HWND videoPanel, std::string filtersPath, HWND subtitleWindow);
    ~TDSPlayer();  // Destroy
    TDSPlayer(const TDSPlayer&) = delete;
    TDSPlayer& operator=(const TDSPlayer&) = delete;

    // ---- graph of a medium ----
    // Builds the graph of a path or URL and leaves it cued and stopped.
    bool OpenFile(const std::string& fileName);
    void CloseFile();
    // The renderer's final stop, when the main window closes.
    void Kill();

    // ---- transport ----
    void Play();
    void Pause();
    void PlayPause();
    void Stop();

    // ---- position (milliseconds) ----
    int32_t GetPosition();
    void SetPosition(int32_t ms);
    // As a time of day in days, for display.
    static double PosToTime(int32_t ms);
    double GetPosTime() { return PosToTime(GetPosition()); }

    // ---- playback rate ----
    // The speed media play at, kMinimumPlaybackRate (0.25) to kMaximumPlaybackRate (4), clamped:
    // applied at once to the open medium, at its position, and kept for every medium opened later
    // until changed; not saved. A change is posted as WM_PLAYER_RATE. A medium whose graph refuses
    // it plays at 1.
    void SetRate(double rate);
    double Rate() const { return rate_; }

    // ---- volume ----
    void SetVolume(int32_t v);
    int32_t Volume() const { return fVolume; }
    void SetMute(bool on);
    bool Mute() const { return fMute > 0; }

    // ---- streams ----
    // A splitter stream, or a subtitle file of the table; a subtitle entry is shown from now on.
    // The table's active entries follow what the splitter carries.
    void SelectStream(int32_t index);
    // ISO 639-2 codes in order of preference ("rus,eng") for the audio track media open with;
    // empty: the track flagged default.
    void SetAudioLanguages(std::string languages) { audioLanguages_ = std::move(languages); }
    // ---- subtitles (PlayerSubtitles.cpp) ----
    // At open: a stream flagged default or forced, else the first side file, else none; a medium
    // opened again gets the user's last choice for it.
    void HideSubtitles();
    // Adds a subtitle file to the table and shows it (read in the background); false with
    // ErrorMessage set when it is no file, failed before, or nothing is open.
    bool AddSubtitleFile(const std::string& path);
    // The subtitle files of the medium whose reading failed since the last call, told by
    // WM_PLAYER_SUBTITLES; a file that failed is no longer shown.
    std::vector<SubtitleFileFailure> TakeSubtitleFailures() { return std::exchange(subtitleFailures_, {}); }
    // The stream table's index of the subtitles shown, or -1.
    int32_t ShownSubtitles() const;

    // ---- display and picture ----
    void SetFill(TDisplayMode mode);
    TDisplayMode Fill() const { return fFill; }
    void SetBrightness(int32_t v);
    void SetContrast(int32_t v);
    void SetSaturation(int32_t v);
    void SetSharpness(int32_t v);
    void SetVibrance(int32_t v);
    int32_t Brightness() const { return fBrightness; }
    int32_t Contrast() const { return fContrast; }
    int32_t Saturation() const { return fSaturation; }
    int32_t Sharpness() const { return fSharpness; }
    int32_t Vibrance() const { return fVibrance; }
    double GetAspectRatio();
    // A still picture instead of the logo while a medium without video plays: a 1920 x 1080
    // RGB32 frame, bottom-up (video/pictures/ReferencePictures.h).
    void ShowStill(std::shared_ptr<const std::vector<uint8_t>> frame);
    // Moves the video to another surface, pausing a running medium meanwhile.
    void SetRenderWindow(HWND window);
    // How long an on-screen message stays.
    static constexpr std::chrono::milliseconds kMessageTime{1500};
    // Shows `text` (UTF-8, one line: "Volume 40 %") on the video surface, wherever it is (window,
    // full screen, TV), for `duration`: over the video, playing or paused, and over what stands in
    // for it (the logo, a song's picture). A later message replaces it.
    void ShowMessage(const std::string& text, std::chrono::milliseconds duration = kMessageTime);

    // ---- the DSP chain (PlayerAudioEffects.cpp) ----
    // User band 0..9, value 0..200 (100 flat).
    void SetEQBand(int32_t band, int32_t value);
    int32_t getEQBand(int32_t band);
    void SetEQEnable(bool on);
    bool EQEnable();
    // The dynamic amplifier and the compressor together.
    void SetAMPEnable(bool on);
    bool AMPEnable();
    void SetAMPAttack(uint32_t ms);
    uint32_t AMPAttack();
    void SetAMPRelease(uint32_t ms);
    uint32_t AMPRelease();
    void SetAMPMAX(uint32_t value);
    uint32_t AMPMAX();

    // ---- what the windows read ----
    // All on the application thread: written by the engine, read by the windows.
    TPlayerState fState;
    std::string ErrorMessage;
    bool NO_NV12 = false;
    bool NO_Direct3D = false;
    bool NOVIDEO = false;
    bool NOAUDIO = false;
    int32_t StreamsCount = 0;
    std::array<TStreamInfo, kMaxStreams> Streams;
    SIZE RealVideoSize{kReferenceWidth, kReferenceHeight};
    int32_t Lengths = 0;    // ms
    bool Seekable = false;  // false for a source that plays only onwards (a server without byte ranges)
    double LenDT = 0;       // days
    std::string FPlayedFile;
    TMediaTags Tags;  // of the medium opened last

    // The renderer and the graph, for the preview and the tests.
    IBaseFilter* VideoRenderer() const { return FMadVr.Get(); }
    IFilterGraph2* Graph() const { return FGraph.Get(); }
    bool HasSoundOutput() const { return static_cast<bool>(DSnd); }

private:
    void Create();
    void ConfigureAudioDecoder();
    void BuildDspChain();
    void ConfigureVideoDecoder();
    void ConfigureSplitter();
    void FillStreamTable();
    // Marks the video and audio entries the splitter carries as active.
    void MarkCarriedStreams();
    // Appends the side files and shows the subtitles the rules (or the user) chose.
    void OpenSubtitles();
    int32_t DefaultSubtitleStream();
    bool AddSubtitleEntry(const std::string& path);
    // Shows table entry `index` of kSubtitleGroup (-1: none); false when a file cannot be read.
    bool ShowSubtitles(int32_t index);
    void RememberSubtitleChoice();
    void OnSubtitleFilesFailed();
    void ReleaseMediumInterfaces();
    void PostToScreen(uint32_t message, WPARAM wParam, LPARAM lParam);
    void Notify();
    void Destroy();

    bool fPrepare = false;
    std::shared_ptr<const std::vector<uint8_t>> still_;  // the medium's picture instead of the logo
    HWND fSubScreen = 0;
    TDisplayMode fFill = dmKeepAspectRatio;
    ComPtr<IBasicAudio> BasicAudio;
    ComPtr<IFilterGraph2> FGraph;
    ComPtr<IMediaSeeking> MediaSeeking;
    ComPtr<IMediaEventEx> MediaEvent;
    ComPtr<IMediaControl> MediaControl;
    ComPtr<ILAVFSettings> SplitSetting;
    ComPtr<IAMStreamSelect> StreamSelect;
    ComPtr<IDCDSPFilterInterface> DSP;
    ComPtr<ILAVVideoSettings> LAVVCONF;
    ComPtr<ILAVAudioSettings> LAVACONF;
    ComPtr<IDCEqualizer> EQ;
    ComPtr<IDCDynamicAmplify> AMP;
    ComPtr<IDCCompressor> COMP;
    ComPtr<IBaseFilter> ieq;
    ComPtr<IBaseFilter> FMadVr;
    ComPtr<IBaseFilter> DVid;
    ComPtr<IBaseFilter> Splt;
    ComPtr<IBaseFilter> DAud;
    ComPtr<IBaseFilter> DSnd;
    // Without a sound renderer the audio ends here instead, so that the medium still runs on the
    // clock and reaches its end.
    ComPtr<IBaseFilter> silentSink_;
    ComPtr<ID2R2> Z2E2;
    ComPtr<ISubtitleChoice> subtitleChoice_;
    int32_t splitterStreams_ = 0;  // table entries from the splitter; files follow
    std::string audioLanguages_;
    std::vector<std::string> subtitleFiles_;  // the files' paths, in table order
    std::vector<SubtitleFileFailure> subtitleFailures_;
    std::map<std::string, int32_t> shownBeforeDrop_;  // dropped files being read: what was shown
    // The user's subtitle choice for the medium last chosen on: a file's path, a stream's
    // index, or neither (none shown).
    struct SubtitleChoice {
        std::string medium;
        std::string file;
        int32_t stream = -1;
    };
    std::optional<SubtitleChoice> userSubtitles_;
    double rate_ = 1.0;
    int32_t fMute = 0;
    int32_t fVolume = 0;
    int32_t fBrightness = 0, fContrast = 0, fSaturation = 0, fSharpness = 0, fVibrance = 0;
    ModuleHandle FSpiltHandle = 0;
    ModuleHandle FVideoHandle = 0;
    HWND FScreenHandle = 0;
    HWND fTVHandle = 0;
    std::string FFiltersPath;
    std::unique_ptr<MessageTarget> FWindowHandle;           // the hidden window
    std::shared_ptr<SourceOpening> opening_;                // the source being opened, if any
    std::shared_ptr<int> alive_ = std::make_shared<int>();  // gone once destroyed
};
