/*
 * Builds the two tables that map settings indices to libavcodec codec IDs: 60 indices for software
 * decoding and 8 for the VAAPI switch. Each entry lists every codec ID that one index governs. The
 * second argument, the last index, is the catch-all that the header's list names "every other
 * codec".
 */
#include "filters/video/VideoCodecTable.h"

CodecSwitches MakeVideoCodecSwitches()
{
    // Related codecs share one index, so one setting turns them all on or off. Index 19 covers all
    // four RealVideo IDs, and index 21 covers all four Indeo IDs. Indices 35 to 58 carry no IDs.
    return CodecSwitches(kVideoCodecCount, kVideoCodecCount - 1,
                         {
                             {0, {AV_CODEC_ID_H264}},
                             {1, {AV_CODEC_ID_VC1, AV_CODEC_ID_WMV3}},
                             {2, {AV_CODEC_ID_MPEG1VIDEO}},
                             {3, {AV_CODEC_ID_MPEG2VIDEO}},
                             {4, {AV_CODEC_ID_MPEG4}},
                             {5, {AV_CODEC_ID_MSMPEG4V1, AV_CODEC_ID_MSMPEG4V2, AV_CODEC_ID_MSMPEG4V3}},
                             {6, {AV_CODEC_ID_WMV1, AV_CODEC_ID_WMV2}},
                             {7, {AV_CODEC_ID_HEVC}},
                             {8, {AV_CODEC_ID_VP8}},
                             {9, {AV_CODEC_ID_VP9}},
                             {10, {AV_CODEC_ID_AV1}},
                             {11, {AV_CODEC_ID_THEORA}},
                             {12, {AV_CODEC_ID_H263, AV_CODEC_ID_H263P, AV_CODEC_ID_H263I}},
                             {13, {AV_CODEC_ID_MJPEG, AV_CODEC_ID_MJPEGB}},
                             {14, {AV_CODEC_ID_DVVIDEO}},
                             {15, {AV_CODEC_ID_FFV1}},
                             {16, {AV_CODEC_ID_HUFFYUV, AV_CODEC_ID_FFVHUFF}},
                             {17, {AV_CODEC_ID_PRORES}},
                             {18, {AV_CODEC_ID_DNXHD}},
                             {19, {AV_CODEC_ID_RV10, AV_CODEC_ID_RV20, AV_CODEC_ID_RV30, AV_CODEC_ID_RV40}},
                             {20, {AV_CODEC_ID_CINEPAK}},
                             {21, {AV_CODEC_ID_INDEO2, AV_CODEC_ID_INDEO3, AV_CODEC_ID_INDEO4, AV_CODEC_ID_INDEO5}},
                             {22, {AV_CODEC_ID_FLV1}},
                             {23, {AV_CODEC_ID_VP6, AV_CODEC_ID_VP6F, AV_CODEC_ID_VP6A}},
                             {24, {AV_CODEC_ID_VP3}},
                             {25, {AV_CODEC_ID_SNOW}},
                             {26, {AV_CODEC_ID_LAGARITH}},
                             {27, {AV_CODEC_ID_UTVIDEO}},
                             {28, {AV_CODEC_ID_QTRLE}},
                             {29, {AV_CODEC_ID_MSVIDEO1}},
                             {30, {AV_CODEC_ID_MSRLE}},
                             {31, {AV_CODEC_ID_PNG}},
                             {32, {AV_CODEC_ID_DIRAC}},
                             {33, {AV_CODEC_ID_CFHD}},
                             {34, {AV_CODEC_ID_H261}},
                         });
}

CodecSwitches MakeVideoHardwareCodecSwitches()
{
    // This table groups codecs differently from the software one. MPEG-1 shares index 2 with
    // MPEG-2, and H.263 shares index 3 with MPEG-4 Part 2. Codecs absent here, such as VP8, fall
    // to index 7.
    return CodecSwitches(kVideoHardwareCodecCount, kVideoHardwareCodecCount - 1,
                         {
                             {0, {AV_CODEC_ID_H264}},
                             {1, {AV_CODEC_ID_VC1, AV_CODEC_ID_WMV3}},
                             {2, {AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_MPEG1VIDEO}},
                             {3, {AV_CODEC_ID_MPEG4, AV_CODEC_ID_H263}},
                             {4, {AV_CODEC_ID_HEVC}},
                             {5, {AV_CODEC_ID_VP9}},
                             {6, {AV_CODEC_ID_AV1}},
                         });
}
