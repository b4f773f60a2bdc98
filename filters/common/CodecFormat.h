#pragma once
// How compressed streams travel from the splitter to the decoders: a media type whose subtype
// names the codec and whose format block carries the codec parameters and extradata.
//
// Sample convention on compressed pins: IMediaSample time = presentation time, media time =
// decoding time (both in 100 ns from the segment start; either may be absent), sync point = key
// frame, discontinuity = first sample after a seek or stream switch.
#include "platform/dshow/MediaType.h"
#include "platform/dshow/PictureOrientation.h"

extern "C" {
#include <libavcodec/codec_par.h>
}

inline constexpr GUID FORMAT_LibavCodecParameters = MakeGuid("{6F72620A-B1E5-4C8A-9E0D-6C6962617663}");

// Subtype of a compressed stream: this family with Data1 = the codec's AVCodecID.
GUID CodecSubtype(AVCodecID codec);
bool IsCodecSubtype(const GUID& subtype);

// Describes a stream for the media type of an output pin. `frameRate` may be {0, 1} when unknown;
// `orientation` is how the pictures are turned to be seen (a video stream's display matrix).
AM_MEDIA_TYPE MediaTypeFromCodecParameters(const AVCodecParameters& params, AVRational frameRate,
                                           PictureOrientation orientation = {});

// Fills `params` from a media type made by MediaTypeFromCodecParameters; false for any other type
// or a malformed block (checked against its own sizes, never trusted).
bool CodecParametersFromMediaType(const AM_MEDIA_TYPE& type, AVCodecParameters* params,
                                  AVRational* frameRate = nullptr);

// The orientation a media type made by MediaTypeFromCodecParameters carries; upright for any other.
PictureOrientation OrientationOfCodecType(const AM_MEDIA_TYPE& type);
