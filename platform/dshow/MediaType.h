#pragma once
// Media types and the format blocks they carry, laid out byte for byte as their Windows
// counterparts so that code reading a format block sees the familiar fields.
#include "platform/com/Guid.h"
#include "platform/dshow/Types.h"

#include <cstdint>
#include <cstring>
#include <vector>

// The FOURCC family of subtypes: {XXXXXXXX-0000-0010-8000-00AA00389B71}.
constexpr GUID GuidFromFourCC(uint32_t fourcc)
{
    GUID g = MakeGuid("{00000000-0000-0010-8000-00AA00389B71}");
    g.Data1 = fourcc;
    return g;
}
constexpr uint32_t MakeFourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

inline constexpr GUID MEDIATYPE_Video = GuidFromFourCC(MakeFourCC('v', 'i', 'd', 's'));
inline constexpr GUID MEDIATYPE_Audio = GuidFromFourCC(MakeFourCC('a', 'u', 'd', 's'));
inline constexpr GUID MEDIATYPE_Text = GuidFromFourCC(MakeFourCC('t', 'x', 't', 's'));
inline constexpr GUID MEDIATYPE_Subtitle = MakeGuid("{E487EB08-6B26-4BE9-9DD3-993434D313FD}");
inline constexpr GUID MEDIATYPE_Stream = MakeGuid("{E436EB83-524F-11CE-9F53-0020AF0BA770}");

inline constexpr GUID MEDIASUBTYPE_PCM = GuidFromFourCC(0x0001);
inline constexpr GUID MEDIASUBTYPE_IEEE_FLOAT = GuidFromFourCC(0x0003);
inline constexpr GUID MEDIASUBTYPE_NV12 = GuidFromFourCC(MakeFourCC('N', 'V', '1', '2'));
inline constexpr GUID MEDIASUBTYPE_YV12 = GuidFromFourCC(MakeFourCC('Y', 'V', '1', '2'));
// 10-bit 4:2:0 as three 16-bit planes (Y, U, V), by the tag FFmpeg's raw video gives that layout.
inline constexpr GUID MEDIASUBTYPE_YUV420P10 = GuidFromFourCC(MakeFourCC('Y', '3', 11, 10));
inline constexpr GUID MEDIASUBTYPE_RGB24 = MakeGuid("{E436EB7D-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID MEDIASUBTYPE_RGB32 = MakeGuid("{E436EB7E-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID KSDATAFORMAT_SUBTYPE_PCM = MEDIASUBTYPE_PCM;
inline constexpr GUID KSDATAFORMAT_SUBTYPE_IEEE_FLOAT = MEDIASUBTYPE_IEEE_FLOAT;

inline constexpr GUID FORMAT_None = MakeGuid("{0F6417D6-C318-11D0-A43F-00A0C9223196}");
inline constexpr GUID FORMAT_WaveFormatEx = MakeGuid("{05589F81-C356-11CE-BF01-00AA0055595A}");
inline constexpr GUID FORMAT_VideoInfo2 = MakeGuid("{F72A76A0-EB0A-11D0-ACE4-0000C0CC16BA}");

inline constexpr uint16_t WAVE_FORMAT_PCM = 0x0001;
inline constexpr uint16_t WAVE_FORMAT_IEEE_FLOAT = 0x0003;
inline constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

#pragma pack(push, 1)
struct WAVEFORMATEX {
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;  // bytes of extension that follow
};
struct WAVEFORMATEXTENSIBLE {
    WAVEFORMATEX Format;
    uint16_t wValidBitsPerSample;
    uint32_t dwChannelMask;
    GUID SubFormat;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18 && sizeof(WAVEFORMATEXTENSIBLE) == 40);

struct RECT {
    int32_t left, top, right, bottom;
};

struct BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;  // positive: rows bottom-up
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;  // BI_RGB (0) or a FOURCC
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
inline constexpr uint32_t BI_RGB = 0;

struct VIDEOINFOHEADER2 {
    RECT rcSource;
    RECT rcTarget;
    uint32_t dwBitRate;
    uint32_t dwBitErrorRate;
    REFERENCE_TIME AvgTimePerFrame;
    uint32_t dwInterlaceFlags;
    uint32_t dwCopyProtectFlags;
    uint32_t dwPictAspectRatioX;
    uint32_t dwPictAspectRatioY;
    uint32_t dwControlFlags;  // AMCONTROL_* and the colour description below
    uint32_t dwReserved2;
    BITMAPINFOHEADER bmiHeader;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(VIDEOINFOHEADER2) == 112);

// dwControlFlags: when AMCONTROL_COLORINFO_PRESENT is set, bits 8.. describe the colours.
inline constexpr uint32_t AMCONTROL_USED = 0x1;
inline constexpr uint32_t AMCONTROL_PAD_TO_4x3 = 0x2;
inline constexpr uint32_t AMCONTROL_PAD_TO_16x9 = 0x4;
inline constexpr uint32_t AMCONTROL_COLORINFO_PRESENT = 0x80;
// The extended colour format: nominal range in bits 12..14 (1 = full 0-255, 2 = limited 16-235),
// transfer matrix in bits 15..17 (1 = BT.709, 2 = BT.601).
inline constexpr uint32_t kColorRangeShift = 12;
inline constexpr uint32_t kColorMatrixShift = 15;
inline constexpr uint32_t kColorMatrixBT709 = 1;
inline constexpr uint32_t kColorMatrixBT601 = 2;
inline constexpr uint32_t kColorRangeFull = 1;
inline constexpr uint32_t kColorRangeLimited = 2;

// A media type with its format block owned by value.
struct AM_MEDIA_TYPE {
    GUID majortype{};
    GUID subtype{};
    bool bFixedSizeSamples = true;
    bool bTemporalCompression = false;
    uint32_t lSampleSize = 0;
    GUID formattype{};
    std::vector<uint8_t> format;

    uint32_t cbFormat() const { return uint32_t(format.size()); }
    const uint8_t* pbFormat() const { return format.empty() ? nullptr : format.data(); }
    uint8_t* pbFormat() { return format.empty() ? nullptr : format.data(); }

    // The format block read as T, or null when it is shorter than T.
    template <class T>
    const T* FormatAs() const
    {
        return format.size() >= sizeof(T) ? reinterpret_cast<const T*>(format.data()) : nullptr;
    }
    template <class T>
    T* FormatAs()
    {
        return format.size() >= sizeof(T) ? reinterpret_cast<T*>(format.data()) : nullptr;
    }
    // Replaces the format block with `header` followed by `extraBytes` zero bytes.
    template <class T>
    T* SetFormat(const GUID& type, const T& header, size_t extraBytes = 0)
    {
        formattype = type;
        format.assign(sizeof(T) + extraBytes, 0);
        std::memcpy(format.data(), &header, sizeof(T));
        return reinterpret_cast<T*>(format.data());
    }

    friend bool operator==(const AM_MEDIA_TYPE&, const AM_MEDIA_TYPE&) = default;
};
