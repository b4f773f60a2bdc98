#pragma once
// Identities and fixed numbers of the audio DSP filter.
#include "platform/dshow/MediaType.h"

#include <cstdint>

inline constexpr CLSID CLSID_DCDSPFilter = MakeGuid("{B38C58A0-1809-11D6-A458-EDAE78F1DF12}");
// A downstream filter this one never connects to.
inline constexpr CLSID CLSID_DCRefusedPeer = MakeGuid("{D3CD7858-971A-4838-ACEC-40CA5D529DC8}");

inline constexpr GUID MEDIASUBTYPE_DOLBY_AC3_SPDIF = GuidFromFourCC(0x0092);
inline constexpr HRESULT VFW_E_INVALIDSUBTYPE = MakeHResult(0x80040201);

inline constexpr uint16_t WAVE_FORMAT_DTS = 0x0008;
inline constexpr uint16_t WAVE_FORMAT_DOLBY_AC3_SPDIF = 0x0092;
inline constexpr uint16_t WAVE_FORMAT_RAW_AC3 = 0x2000;
inline constexpr uint16_t WAVE_FORMAT_RAW_DTS = 0x2001;

inline constexpr char kDSPFilterName[] = "Audio DSP Manager";
inline constexpr int32_t kDSPFilterVersion = 1030;
// Frames in the one output buffer: eight seconds at 44.1 kHz, whatever the real rate.
inline constexpr int32_t kDSPBufferFrames = 352800;
// Hosts in which the filter refuses every input type (compared lower-cased).
inline constexpr char kDSPRefusingHost[] = "war3.exe";
