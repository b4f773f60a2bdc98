#pragma once
// What the engine tells the windows: its transport state, its stream table and its messages.
#include <cstdint>
#include <string>
#include <vector>

enum TPlayerStates : uint8_t { psOpened, psPlayed, psPaused, psSeeked };

// A set of TPlayerStates (bit 1 << state).
class TPlayerState {
public:
    TPlayerState() = default;
    TPlayerState(std::initializer_list<TPlayerStates> states)
    {
        for (TPlayerStates s : states) bits_ |= Bit(s);
    }
    bool Contains(TPlayerStates s) const { return bits_ & Bit(s); }
    bool Empty() const { return bits_ == 0; }
    TPlayerState& operator+=(TPlayerStates s)
    {
        bits_ |= Bit(s);
        return *this;
    }
    TPlayerState& operator-=(TPlayerStates s)
    {
        bits_ &= uint8_t(~Bit(s));
        return *this;
    }
    uint8_t Bits() const { return bits_; }
    friend bool operator==(const TPlayerState&, const TPlayerState&) = default;

private:
    static uint8_t Bit(TPlayerStates s) { return uint8_t(1u << s); }
    uint8_t bits_ = 0;
};

// One entry of the stream table; mtype is the splitter's group (kVideoGroup, kAudioGroup, kSubtitleGroup).
struct TStreamInfo {
    std::string name;
    int32_t mtype = 0;
    bool active = false;
};

// What the medium tells of itself for the listener (the splitter's tags and cover picture).
struct TMediaTags {
    std::string title, artist, album;
    std::vector<uint8_t> cover;  // the embedded picture as stored (JPEG, PNG); empty when none
};

// Messages the engine posts to the main window, and the graph's notice to the engine.
inline constexpr uint32_t WM_PREVIEW_READY = 0x0800;
inline constexpr uint32_t WM_PLAYER_VOLUME = 0x0812;
inline constexpr uint32_t WM_PLAYER_STATE = 0x0813;
inline constexpr uint32_t WM_PLAYER_OPENED = 0x0814;
inline constexpr uint32_t WM_PLAYER_SUBTITLES = 0x0815;  // TDSPlayer::TakeSubtitleFailures
inline constexpr uint32_t WM_PLAYER_RATE = 0x0816;       // wParam: TDSPlayer::Rate() in hundredths
inline constexpr uint32_t WM_GRAPH_NOTIFY = 0x8001;

// WM_PLAYER_STATE's wParam.
inline constexpr uintptr_t kStateEnded = 0;
inline constexpr uintptr_t kStateStopped = 1;
inline constexpr uintptr_t kStatePlaying = 2;
inline constexpr uintptr_t kStatePaused = 3;
inline constexpr uintptr_t kStatePositionChanged = 4;
