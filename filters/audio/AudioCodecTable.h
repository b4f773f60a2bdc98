#pragma once
// Which codec each index of the audio decoder's SetFormatConfiguration names (0 ... 26):
//   0 AAC          1 AC-3          2 E-AC-3        3 DTS           4 MPEG-1/2 Layer I/II
//   5 MP3          6 TrueHD / MLP  7 FLAC          8 Vorbis        9 Opus
//  10 PCM (every sample layout)   11 ALAC         12 WMA 1/2      13 WMA Pro      14 WMA Lossless
//  15 AMR          16 Speex        17 ADPCM        18 Monkey's Audio 19 WavPack    20 TTA
//  21 TAK          22 RealAudio    23 Nellymoser   24 G.723.1, G.729 (G.722 is ADPCM)
//  25 DSD          26 every other codec
#include "filters/decoding/CodecSwitches.h"

inline constexpr int32_t kAudioCodecCount = 27;

CodecSwitches MakeAudioCodecSwitches();
