/*
 * Implements PlayerRemote by appending one string per call to calls, in the form the tests compare
 * against, and by returning the public state field from State. Tests set state before exercising
 * the code under test. Afterwards they compare calls, which lists every command in the order it
 * arrived.
 */
#pragma once

#include "platform/desktop/PlayerRemote.h"

#include <QStringList>

// A player that notes every call it gets, as "Name" or "Name(argument)", and shows `state`.
class FakePlayerRemote : public PlayerRemote {
public:
    void Raise() override { calls << QStringLiteral("Raise"); }
    void Quit() override { calls << QStringLiteral("Quit"); }
    void Play() override { calls << QStringLiteral("Play"); }
    void Pause() override { calls << QStringLiteral("Pause"); }
    void PlayPause() override { calls << QStringLiteral("PlayPause"); }
    void Stop() override { calls << QStringLiteral("Stop"); }
    void Next() override { calls << QStringLiteral("Next"); }
    void Previous() override { calls << QStringLiteral("Previous"); }
    // Integers are formatted without digit grouping, so an offset of -5'000'000 is recorded as
    // Seek(-5000000).
    void Seek(std::int64_t offsetUs) override { calls << QStringLiteral("Seek(%1)").arg(offsetUs); }
    void SetPosition(std::int64_t positionUs) override { calls << QStringLiteral("SetPosition(%1)").arg(positionUs); }
    void OpenUri(const QString& uri) override { calls << QStringLiteral("OpenUri(%1)").arg(uri); }
    // QString::arg formats a double in its general form, so 1.0 is recorded as SetVolume(1) and
    // 0.25 as SetVolume(0.25).
    void SetVolume(double volume) override { calls << QStringLiteral("SetVolume(%1)").arg(volume); }
    void SetRate(double rate) override { calls << QStringLiteral("SetRate(%1)").arg(rate); }
    void ToggleMute() override { calls << QStringLiteral("ToggleMute"); }
    void VolumeUp() override { calls << QStringLiteral("VolumeUp"); }
    void VolumeDown() override { calls << QStringLiteral("VolumeDown"); }

    PlayerState State() const override { return state; }

    PlayerState state;
    QStringList calls;
};
