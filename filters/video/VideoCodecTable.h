#pragma once
// Which codec each index of the video decoder's settings names.
//
// SetFormatConfiguration (0 ... 59):
//   0 H.264        1 VC-1 / WMV3     2 MPEG-1        3 MPEG-2        4 MPEG-4 Part 2
//   5 MS-MPEG4     6 WMV1/WMV2       7 HEVC          8 VP8           9 VP9
//  10 AV1         11 Theora         12 H.263        13 MJPEG        14 DV
//  15 FFV1        16 HuffYUV        17 ProRes       18 DNxHD        19 RealVideo
//  20 Cinepak     21 Indeo          22 Sorenson/FLV 23 VP6          24 VP3
//  25 Snow        26 Lagarith       27 Ut Video     28 QuickTime RLE 29 MS Video 1
//  30 MS RLE      31 PNG            32 Dirac        33 CFHD         34 H.261
//  35 ... 58 unused, 59 every other codec.
// SetHWAccelCodec (0 ... 7): 0 H.264, 1 VC-1, 2 MPEG-2 (and MPEG-1), 3 MPEG-4 Part 2 (and H.263),
//   4 HEVC, 5 VP9, 6 AV1, 7 every other codec (VP8 ...).
#include "filters/decoding/CodecSwitches.h"

inline constexpr int32_t kVideoCodecCount = 60;
inline constexpr int32_t kVideoHardwareCodecCount = 8;

CodecSwitches MakeVideoCodecSwitches();
CodecSwitches MakeVideoHardwareCodecSwitches();
