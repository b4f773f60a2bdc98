#pragma once
// Which tone the test sound server plays: its null sink's monitor recorded while playback goes
// on, and the frequency of the recording's last 0.3 s.
#include "tests/audio_out/MonitorRecorder.h"
#include "tests/audio_out/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>

// `play` lets playback go on (pumps events) for the stretch to record; -1 without a recording.
template <class Play>
double HeardToneWhile(Play&& play)
{
    MonitorRecorder recorder;
    if (!recorder.Start()) return -1;
    play();
    const auto sound = recorder.Stop();
    return LateToneFrequency(sound, MonitorRecorder::kRate, MonitorRecorder::kChannels, 0.02,
                             MonitorRecorder::kRate * 3 / 10);
}

// Within a tenth of the expected frequency.
inline testing::AssertionResult HearsTone(double heard, double expected)
{
    if (std::abs(heard - expected) < expected * 0.1) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "heard " << heard << " Hz, not " << expected << " Hz";
}
