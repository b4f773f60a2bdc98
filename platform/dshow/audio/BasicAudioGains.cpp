#include "platform/dshow/audio/BasicAudioGains.h"

#include <cmath>

namespace {

double AmplitudeOf(int32_t hundredthsOfDecibel)
{
    if (hundredthsOfDecibel <= kBasicAudioSilent) return 0.0;
    // An input of -600 gives 10^-0.3, about 0.5; an input of 0 gives 1.
    return std::pow(10.0, hundredthsOfDecibel / 2000.0);
}

}  // namespace

PulseGains GainsFromBasicAudio(int32_t volume, int32_t balance)
{
    PulseGains gains;
    gains.all = AmplitudeOf(volume);
    // A balance of 2000 gives left 0.1 and right 1.
    gains.left = AmplitudeOf(balance > 0 ? -balance : 0);
    gains.right = AmplitudeOf(balance < 0 ? balance : 0);
    return gains;
}
