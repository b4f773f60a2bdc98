#pragma once
// The system sound renderer, "MPC Audio out": plays PCM through the PulseAudio server, offers
// IBasicAudio for the volume and IReferenceClock for the graph to sync to.
#include "platform/dshow/FilterInterfaces.h"

inline constexpr CLSID CLSID_OrbiskAudioRenderer = MakeGuid("{4E7A1C52-93B0-4D8F-A6E1-2C5B7D9F3A10}");
inline constexpr const char* kAudioRendererName = "MPC Audio out";
inline constexpr const char* kAudioRendererPinName = "Audio Input pin (rendered)";

// E_FAIL when no sound server answers within about two seconds; the caller then goes without sound.
HRESULT CreateAudioRenderer(IBaseFilter** filter);
