#pragma once
// The short texts shown over the video after a key or menu item changed something: the speed,
// the volume, the mute, the A-B loop, a track. In the window's language.
#include <QString>

#include <cstdint>
#include <functional>

class AbLoop;
class TDSPlayer;

class OnScreenMessages {
public:
    explicit OnScreenMessages(std::function<void(const QString&)> show) : show_(std::move(show)) {}

    void Speed(double rate);
    void Volume(int percent);
    void Mute(bool on);
    void Loop(const AbLoop& loop);
    // The track of the stream table's entry `index` now played; -1: subtitles off.
    void Track(const TDSPlayer& player, int32_t index);

private:
    std::function<void(const QString&)> show_;
};
