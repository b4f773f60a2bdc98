#pragma once
// The pitch of a sine carried by compressed audio samples, for telling two tracks apart.
#include "SampleSink.h"

// Decodes the samples with the codec their media type names and counts the zero crossings of the
// first channel; 0 when nothing decodes.
double TonePitch(const AM_MEDIA_TYPE& type, const std::vector<ReceivedSample>& samples);
