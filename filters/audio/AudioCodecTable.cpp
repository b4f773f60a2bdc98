/*
 * Builds the audio decoder's table from codec index to libavcodec codec ids, with 27 indices.
 * Indices 0 to 25 name their ids directly, except that the PCM, ADPCM and DSD families are
 * gathered by name prefix from libavcodec's descriptor list, so the family members that libavcodec
 * lists are taken in without naming each one. The last index, passed apart, is the one the header
 * gives for every other codec.
 */
#include "filters/audio/AudioCodecTable.h"

extern "C" {
#include <libavcodec/codec_desc.h>
}

#include <string_view>

namespace {

// Every codec whose libavcodec name starts with `prefix` (the PCM and ADPCM families are long).
std::vector<AVCodecID> CodecsNamed(std::string_view prefix)
{
    // Walks every descriptor libavcodec knows; only audio ones can match, so a prefix shared by a
    // non-audio codec takes nothing, and a prefix that matches nothing gives an empty list.
    std::vector<AVCodecID> codecs;
    for (const AVCodecDescriptor* d = avcodec_descriptor_next(nullptr); d; d = avcodec_descriptor_next(d))
        if (d->type == AVMEDIA_TYPE_AUDIO && std::string_view(d->name).starts_with(prefix)) codecs.push_back(d->id);
    return codecs;
}

}  // namespace

CodecSwitches MakeAudioCodecSwitches()
{
    // The second argument is index 26, the one left for codecs not listed below.
    return CodecSwitches(
        kAudioCodecCount, kAudioCodecCount - 1,
        {
            {0, {AV_CODEC_ID_AAC, AV_CODEC_ID_AAC_LATM}},
            {1, {AV_CODEC_ID_AC3}},
            {2, {AV_CODEC_ID_EAC3}},
            {3, {AV_CODEC_ID_DTS}},
            {4, {AV_CODEC_ID_MP1, AV_CODEC_ID_MP2}},
            {5, {AV_CODEC_ID_MP3}},
            {6, {AV_CODEC_ID_TRUEHD, AV_CODEC_ID_MLP}},
            {7, {AV_CODEC_ID_FLAC}},
            {8, {AV_CODEC_ID_VORBIS}},
            {9, {AV_CODEC_ID_OPUS}},
            {10, CodecsNamed("pcm_")},
            {11, {AV_CODEC_ID_ALAC}},
            {12, {AV_CODEC_ID_WMAV1, AV_CODEC_ID_WMAV2}},
            {13, {AV_CODEC_ID_WMAPRO}},
            {14, {AV_CODEC_ID_WMALOSSLESS}},
            {15, {AV_CODEC_ID_AMR_NB, AV_CODEC_ID_AMR_WB}},
            {16, {AV_CODEC_ID_SPEEX}},
            {17, CodecsNamed("adpcm_")},
            {18, {AV_CODEC_ID_APE}},
            {19, {AV_CODEC_ID_WAVPACK}},
            {20, {AV_CODEC_ID_TTA}},
            {21, {AV_CODEC_ID_TAK}},
            {22, {AV_CODEC_ID_COOK, AV_CODEC_ID_RA_144, AV_CODEC_ID_RA_288, AV_CODEC_ID_ATRAC3, AV_CODEC_ID_SIPR}},
            {23, {AV_CODEC_ID_NELLYMOSER}},
            {24, {AV_CODEC_ID_G723_1, AV_CODEC_ID_G729}},
            {25, CodecsNamed("dsd_")},
        });
}
