/*
 * Drives the LAVVideo decoder module through DecoderChain with real fixtures and checks what
 * reaches the sink. The checks cover offered and connected output types, frame counts and times,
 * aspect, orientation, size changes, and pixel layouts compared against each other and against
 * libswscale. They also cover flushing, fast segments and the settings interface. Each test makes
 * a fresh decoder and changes its settings before Build. It then connects the output, pauses, and
 * pushes packets, reading the sink's samples as soon as a push returns.
 */
#include "DecoderChain.h"
#include "ModuleLoader.h"
#include "filters/video/InterlaceFlags.h"
#include "filters/video/LavVideoSettings.h"
#include "platform/dshow/PictureOrientation.h"
#include "platform/dshow/PlanarSample.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

ComPtr<IBaseFilter> MakeVideoDecoder() { return CreateFilterFromModule("LAVVideo.ax", CLSID_LAVVideo); }

ComPtr<ILAVVideoSettings> SettingsOf(const ComPtr<IBaseFilter>& decoder) { return decoder.As<ILAVVideoSettings>(); }

// The formats the preview grabber asks for: RGB24 only, one thread, no hardware.
void OnlyPixelFormat(ILAVVideoSettings& settings, int32_t format)
{
    // Every format from 0 to LAVOutPixFmt_NB - 1 is switched off before one is switched on, so the
    // decoder can offer that format alone.
    for (int32_t i = 0; i < LAVOutPixFmt_NB; ++i) settings.SetPixelFormat(i, false);
    settings.SetPixelFormat(format, true);
}

const VIDEOINFOHEADER2& Header(const AM_MEDIA_TYPE& type)
{
    // A missing VIDEOINFOHEADER2 records a failure and returns a zeroed static header. The
    // caller's checks then fail on values instead of dereferencing null.
    const auto* vih = type.FormatAs<VIDEOINFOHEADER2>();
    EXPECT_NE(vih, nullptr);
    static const VIDEOINFOHEADER2 empty{};
    return vih ? *vih : empty;
}

// width and height are the picture size every fixture of the suite is expected to report.
struct VideoCase {
    const char* fixture;
    int32_t width, height;
};

class VideoCodecFamilies : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VideoCodecFamilies, DecodesEveryFrameWithRisingTimes)
{
    const VideoCase& c = GetParam();
    DecoderChain chain;
    chain.Build(c.fixture, AVMEDIA_TYPE_VIDEO, MakeVideoDecoder());
    ASSERT_EQ(chain.ConnectOutput(), S_OK);
    const AM_MEDIA_TYPE type = chain.sink->ConnectedType();
    EXPECT_EQ(type.subtype, MEDIASUBTYPE_YV12);  // first preference for 4:2:0 planar pictures
    EXPECT_EQ(Header(type).bmiHeader.biWidth, c.width);
    EXPECT_EQ(Header(type).bmiHeader.biHeight, c.height);
    chain.Pause();
    chain.DecodeAll();

    const auto& samples = chain.sink->samples;
    // One sample per delivered packet is expected: end of stream must drain any pictures the
    // decoder still holds.
    EXPECT_EQ(int(samples.size()), chain.source->Delivered()) << "end of stream drains every frame";
    EXPECT_EQ(chain.sink->endOfStreams, 1);
    ASSERT_FALSE(samples.empty());
    EXPECT_TRUE(samples.front().discontinuity);
    for (size_t i = 0; i < samples.size(); ++i) {
        ASSERT_TRUE(samples[i].start && samples[i].stop) << i;
        EXPECT_GT(*samples[i].stop, *samples[i].start);
        EXPECT_TRUE(samples[i].sync);
        // An 8-bit 4:2:0 picture of 320x240 takes 320 * 240 * 3 / 2 = 115200 bytes.
        EXPECT_EQ(samples[i].data.size(), size_t(c.width * c.height * 3 / 2));
        if (i > 0) {
            EXPECT_GT(*samples[i].start, *samples[i - 1].start) << i;
        }
    }
    // Times count from the stream's start, so the first picture must start within 1e6 units of
    // zero.
    EXPECT_NEAR(double(*samples.front().start), 0.0, 1e6);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, VideoCodecFamilies,
                         ::testing::Values(VideoCase{"h264_aac.mp4", 320, 240}, VideoCase{"hevc.mkv", 320, 240},
                                           VideoCase{"vp9_opus.webm", 320, 240}, VideoCase{"mpeg2.ts", 320, 240},
                                           VideoCase{"mpeg4_mp3.avi", 320, 240}),
                         [](const auto& info) {
                             // gtest names allow only letters, digits and underscores, so
                             // "h264_aac.mp4" becomes "h264_aac_mp4".
                             std::string name = info.param.fixture;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(VideoOutputTypes, OfferedInPreferenceOrderAsVideoInfo2)
{
    DecoderChain chain;
    chain.Build("h264_aac.mp4", AVMEDIA_TYPE_VIDEO, MakeVideoDecoder());
    std::vector<AM_MEDIA_TYPE> types;
    ASSERT_EQ(chain.DecoderPin("Out")->EnumMediaTypes(&types), S_OK);
    // An 8-bit 4:2:0 stream is offered exactly four layouts, in the order of expected below.
    ASSERT_EQ(types.size(), 4u);
    // The sizes for 320x240 are 115200 for both 4:2:0 layouts and 307200 for RGB32. RGB24 is
    // 230400, since a 960-byte row needs no padding.
    const struct {
        GUID subtype;
        uint16_t bits;
        uint32_t compression, size;
    } expected[] = {
        {MEDIASUBTYPE_YV12, 12, MakeFourCC('Y', 'V', '1', '2'), 320 * 240 * 3 / 2},
        {MEDIASUBTYPE_NV12, 12, MakeFourCC('N', 'V', '1', '2'), 320 * 240 * 3 / 2},
        {MEDIASUBTYPE_RGB32, 32, BI_RGB, 320 * 240 * 4},
        {MEDIASUBTYPE_RGB24, 24, BI_RGB, 320 * 3 * 240},
    };
    for (size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(types[i].majortype, MEDIATYPE_Video);
        EXPECT_EQ(types[i].subtype, expected[i].subtype);
        EXPECT_EQ(types[i].formattype, FORMAT_VideoInfo2);
        const VIDEOINFOHEADER2& vih = Header(types[i]);
        EXPECT_EQ(vih.bmiHeader.biBitCount, expected[i].bits);
        EXPECT_EQ(vih.bmiHeader.biCompression, expected[i].compression);
        EXPECT_EQ(vih.bmiHeader.biSizeImage, expected[i].size);
        EXPECT_EQ(vih.bmiHeader.biHeight, 240);
        EXPECT_EQ(vih.rcSource.right, 320);
        EXPECT_EQ(vih.rcSource.bottom, 240);
        EXPECT_EQ(vih.AvgTimePerFrame, 400000);
        EXPECT_EQ(vih.dwPictAspectRatioX, 4u);
        EXPECT_EQ(vih.dwPictAspectRatioY, 3u);
        EXPECT_EQ(vih.dwInterlaceFlags, 0u);
        // Standard definition: BT.601.
        EXPECT_TRUE(vih.dwControlFlags & AMCONTROL_COLORINFO_PRESENT);
        // The matrix is a 3-bit field of dwControlFlags at kColorMatrixShift.
        EXPECT_EQ(vih.dwControlFlags >> kColorMatrixShift & 7, kColorMatrixBT601);
    }
    // The two YUV layouts carry the stream's limited range. RGB32 is full range under the default
    // RGB range setting.
    EXPECT_EQ(Header(types[0]).dwControlFlags >> kColorRangeShift & 7, kColorRangeLimited);  // the stream's
    EXPECT_EQ(Header(types[1]).dwControlFlags >> kColorRangeShift & 7, kColorRangeLimited);
    EXPECT_EQ(Header(types[2]).dwControlFlags >> kColorRangeShift & 7, kColorRangeFull);  // RGB range 2
}

TEST(VideoOutputTypes, PreviewSettingsOfferRgb24Only)
{
    ComPtr<IBaseFilter> decoder = MakeVideoDecoder();
    ComPtr<ILAVVideoSettings> settings = SettingsOf(decoder);
    ASSERT_TRUE(settings);
    // These settings have to be made before Build, because the output types are fixed from them
    // when the chain connects.
    settings->SetRuntimeConfig(true);
    settings->SetNumThreads(1);
    settings->SetRGBOutputRange(1);
    OnlyPixelFormat(*settings, LAVOutPixFmt_RGB24);
    settings->SetHWAccel(HWAccel_None);
    DecoderChain chain;
    chain.Build("anamorphic.mkv", AVMEDIA_TYPE_VIDEO, decoder);
    std::vector<AM_MEDIA_TYPE> types;
    chain.DecoderPin("Out")->EnumMediaTypes(&types);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].subtype, MEDIASUBTYPE_RGB24);
    // With RGB range 1, the RGB24 type is flagged limited. Its size is 720 * 3 = 2160 bytes a row,
    // already a multiple of 4, times 576 rows.
    EXPECT_EQ(Header(types[0]).dwControlFlags >> kColorRangeShift & 7, kColorRangeLimited);
    // The preview copies rows padded to 4 bytes.
    EXPECT_EQ(Header(types[0]).bmiHeader.biSizeImage, uint32_t(((720 * 3 + 3) & ~3) * 576));
}

TEST(VideoOutputTypes, DisabledCodecIsRefused)
{
    ComPtr<IBaseFilter> decoder = MakeVideoDecoder();
    SettingsOf(decoder)->SetFormatConfiguration(0, false);  // H.264
    ComPtr<PacketSource> source = MakeCom<PacketSource>(FixturePath("h264_aac.mp4"), AVMEDIA_TYPE_VIDEO);
    ComPtr<IPin> in;
    decoder->FindPin("In", in.Put());
    // With H.264 turned off, the decoder's input refuses the stream's type, so the connection
    // fails.
    EXPECT_NE(source->Pin()->Connect(in.Get(), nullptr), S_OK);
}

class AnamorphicAspect : public ::testing::TestWithParam<uint32_t> {};

TEST_P(AnamorphicAspect, ReportsSixteenByNine)
{
    ComPtr<IBaseFilter> decoder = MakeVideoDecoder();
    // Each of the stream AR settings 0, 1 and 2 must still report 16:9 for this fixture.
    SettingsOf(decoder)->SetStreamAR(GetParam());
    DecoderChain chain;
    chain.Build("anamorphic.mkv", AVMEDIA_TYPE_VIDEO, decoder);
    ASSERT_EQ(chain.ConnectOutput(), S_OK);
    const AM_MEDIA_TYPE type = chain.sink->ConnectedType();
    const VIDEOINFOHEADER2& vih = Header(type);
    EXPECT_EQ(vih.bmiHeader.biWidth, 720);
    EXPECT_EQ(vih.bmiHeader.biHeight, 576);
    EXPECT_EQ(vih.dwPictAspectRatioX, 16u);
    EXPECT_EQ(vih.dwPictAspectRatioY, 9u);
    chain.Pause();
    chain.source->Push(10);
    chain.source->EndOfStream();
    EXPECT_EQ(chain.sink->samples.size(), 10u);
    // None of the ten pictures may announce a new media type, so the 16:9 of the connection holds
    // throughout.
    for (const auto& sample : chain.sink->samples) EXPECT_FALSE(sample.newType) << "the aspect stays";
}

INSTANTIATE_TEST_SUITE_P(EveryStreamArSetting, AnamorphicAspect, ::testing::Values(0u, 1u, 2u));

// The splitter's orientation goes on in the output type; the picture itself is left as stored.
TEST(VideoOrientation, TheStreamsTurnReachesTheOutputType)
{
    // portrait.mp4 is expected to carry 3 turns and video_only.mp4 none. The turns are read back
    // from dwReserved2 through PictureOrientation::Unpacked.
    for (const auto& [fixture, turns] : {std::pair{"portrait.mp4", 3}, std::pair{"video_only.mp4", 0}}) {
        SCOPED_TRACE(fixture);
        DecoderChain chain;
        chain.Build(fixture, AVMEDIA_TYPE_VIDEO, MakeVideoDecoder());
        ASSERT_EQ(chain.ConnectOutput(), S_OK);
        const VIDEOINFOHEADER2& vih = Header(chain.sink->ConnectedType());
        EXPECT_EQ(PictureOrientation::Unpacked(vih.dwReserved2), (PictureOrientation{turns, false}));
        if (turns) {
            EXPECT_EQ(vih.bmiHeader.biWidth, 320);
            EXPECT_EQ(vih.bmiHeader.biHeight, 180);
        }
    }
}

// Pictures of a size no output type can describe (over 16384 wide) are refused: they are scaled
// into the layout of the connection, and no sample announces a type for them.
TEST(VideoSizeChanges, ASizeNoLayoutTakesKeepsTheConnectedOne)
{
    DecoderChain chain;
    chain.Build("too_wide_change.mkv", AVMEDIA_TYPE_VIDEO, MakeVideoDecoder());
    ASSERT_EQ(chain.ConnectOutput(), S_OK);
    chain.Pause();
    chain.DecodeAll();
    // The chain connected at 640 wide, so every one of the 6 samples keeps that layout: 640 * 640
    // * 3 / 2 = 614400 bytes.
    ASSERT_EQ(chain.sink->samples.size(), 6u);
    for (const auto& sample : chain.sink->samples) {
        EXPECT_FALSE(sample.newType.has_value());
        EXPECT_EQ(sample.data.size(), size_t(640 * 640 * 3 / 2));
    }
    EXPECT_EQ(Header(chain.sink->ConnectedType()).bmiHeader.biWidth, 640);
}

// The first picture of a fixture (320x240) in one output format.
std::vector<uint8_t> FirstPicture(int32_t format, uint32_t rgbRange = 2, const char* fixture = "h264_aac.mp4")
{
    // Each call makes its own decoder, so the pixel format and RGB range set here cannot leak into
    // another picture.
    ComPtr<IBaseFilter> decoder = MakeVideoDecoder();
    OnlyPixelFormat(*SettingsOf(decoder), format);
    SettingsOf(decoder)->SetRGBOutputRange(rgbRange);
    DecoderChain chain;
    chain.Build(fixture, AVMEDIA_TYPE_VIDEO, decoder);
    EXPECT_EQ(chain.ConnectOutput(), S_OK);
    chain.Pause();
    // One packet followed by end of stream must drain exactly one picture, which is the first
    // sample.
    chain.source->Push(1);
    chain.source->EndOfStream();
    EXPECT_EQ(chain.sink->samples.size(), 1u);
    return chain.sink->samples.empty() ? std::vector<uint8_t>{} : chain.sink->samples[0].data;
}

constexpr int kW = 320, kH = 240;

// Mean difference between the decoder's RGB24 (bottom-up, padded rows) and RGB made here from its
// NV12 (top-down), comparing buffer row r with picture row `flip ? kH - 1 - r : r`.
double Rgb24AgainstNv12(const std::vector<uint8_t>& rgb24, const std::vector<uint8_t>& nv12, bool flip)
{
    // The reference is made in BGR24, the byte order of RGB24 samples, from the same NV12 picture.
    SwsContext* sws =
        sws_getContext(kW, kH, AV_PIX_FMT_NV12, kW, kH, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
    // The source is limited range (0) and the destination full range (1). Brightness is 0, and
    // contrast and saturation are 1 << 16, that is 1.0 in 16.16 fixed point.
    sws_setColorspaceDetails(sws, bt601, 0, bt601, 1, 0, 1 << 16, 1 << 16);
    std::vector<uint8_t> reference(size_t(kW) * 3 * kH);
    const uint8_t* planes[4] = {nv12.data(), nv12.data() + kW * kH, nullptr, nullptr};
    // NV12 holds a full-height luma plane, then one interleaved chroma plane of kH / 2 rows, each
    // row kW bytes wide.
    const int strides[4] = {kW, kW, 0, 0};
    uint8_t* out[4] = {reference.data(), nullptr, nullptr, nullptr};
    const int outStrides[4] = {kW * 3, 0, 0, 0};
    sws_scale(sws, planes, strides, 0, kH, out, outStrides);
    sws_freeContext(sws);
    // Rows of 320 * 3 = 960 bytes are already a multiple of 4, so the padded stride equals the row
    // width here.
    const int stride = (kW * 3 + 3) & ~3;
    double sum = 0;
    for (int r = 0; r < kH; ++r)
        for (int x = 0; x < kW * 3; ++x)
            sum += std::abs(int(rgb24[size_t(r * stride + x)]) -
                            int(reference[size_t((flip ? kH - 1 - r : r) * kW * 3 + x)]));
    // The result is the mean absolute difference per byte over every picture byte.
    return sum / (kW * 3 * kH);
}

TEST(VideoPixelFormats, EachLayoutHoldsTheSamePicture)
{
    const auto nv12 = FirstPicture(LAVOutPixFmt_NV12);
    const auto rgb32 = FirstPicture(LAVOutPixFmt_RGB32);
    const auto rgb24 = FirstPicture(LAVOutPixFmt_RGB24);
    ASSERT_EQ(nv12.size(), size_t(kW * kH * 3 / 2));
    ASSERT_EQ(rgb32.size(), size_t(kW * 4 * kH));
    ASSERT_EQ(rgb24.size(), size_t(((kW * 3 + 3) & ~3) * kH));

    // RGB rows run bottom-up: matching them flipped is close, unflipped is far off.
    const double flipped = Rgb24AgainstNv12(rgb24, nv12, true);
    const double straight = Rgb24AgainstNv12(rgb24, nv12, false);
    // Both bounds must hold. For example, if flipped is 2, straight has to exceed 18.
    EXPECT_LT(flipped, 3.0);
    EXPECT_GT(straight, 4 * flipped + 10);

    // YV12 is NV12's planes as they are: the same luma, then V and U de-interleaved.
    const auto yv12 = FirstPicture(LAVOutPixFmt_YV12);
    ASSERT_EQ(yv12.size(), nv12.size());
    EXPECT_TRUE(std::equal(nv12.begin(), nv12.begin() + kW * kH, yv12.begin()));
    const size_t chroma = size_t(kW / 2) * (kH / 2);
    const uint8_t* v = yv12.data() + kW * kH;
    const uint8_t* u = v + chroma;
    for (size_t i = 0; i < chroma; ++i) {
        // NV12 interleaves U then V. YV12 stores a whole V plane and then a whole U plane.
        ASSERT_EQ(u[i], nv12[size_t(kW * kH) + 2 * i]) << i;
        ASSERT_EQ(v[i], nv12[size_t(kW * kH) + 2 * i + 1]) << i;
    }

    // RGB32 is RGB24 with a fourth byte.
    double diff = 0;
    // RGB32 rows are 1280 bytes with no padding. Its fourth byte in each pixel is skipped, and
    // RGB24 is read at its padded stride.
    for (int r = 0; r < kH; ++r)
        for (int x = 0; x < kW; ++x)
            for (int ch = 0; ch < 3; ++ch)
                diff += std::abs(int(rgb32[size_t(r * kW * 4 + x * 4 + ch)]) -
                                 int(rgb24[size_t(r * ((kW * 3 + 3) & ~3) + x * 3 + ch)]));
    EXPECT_LT(diff / (kW * kH * 3), 1.0);
}

// 10-bit pictures are offered first as their own 16-bit planes (only they: 8-bit streams never see
// that layout, above), with the 10 bits intact; without it they come as 8-bit YV12.
TEST(VideoPixelFormats, TenBitPicturesKeepTheirDepthInSixteenBitPlanes)
{
    DecoderChain chain;
    chain.Build("h264_10bit.mkv", AVMEDIA_TYPE_VIDEO, MakeVideoDecoder());
    ASSERT_EQ(chain.ConnectOutput(), S_OK);
    const AM_MEDIA_TYPE type = chain.sink->ConnectedType();
    // A 10-bit stream's first choice is the 16-bit planar layout, with biBitCount 24 (16 bits per
    // sample over 4:2:0).
    EXPECT_EQ(type.subtype, MEDIASUBTYPE_YUV420P10);
    EXPECT_EQ(Header(type).bmiHeader.biWidth, kW);
    EXPECT_EQ(Header(type).bmiHeader.biBitCount, 24);

    const auto deep = FirstPicture(LAVOutPixFmt_YUV420P10, 2, "h264_10bit.mkv");
    const auto yv12 = FirstPicture(LAVOutPixFmt_YV12, 2, "h264_10bit.mkv");
    // Samples of 2 bytes over 4:2:0 give 320 * 240 * 2 * 3 / 2, which equals kW * kH * 3.
    ASSERT_EQ(deep.size(), size_t(kW * kH * 3));
    ASSERT_EQ(yv12.size(), size_t(kW * kH * 3 / 2));
    std::vector<uint16_t> codes(deep.size() / 2);
    std::memcpy(codes.data(), deep.data(), deep.size());
    // No code may exceed 1023, the largest 10-bit value.
    EXPECT_LE(*std::max_element(codes.begin(), codes.end()), 1023);
    // Codes an 8-bit picture cannot have: the low two bits are used.
    EXPECT_GT(std::count_if(codes.begin(), codes.end(), [](uint16_t c) { return c % 4 != 0; }), int(codes.size() / 4));
    // The same picture, planes in Y, U, V order against YV12's Y, V, U.
    const size_t luma = size_t(kW) * kH, chroma = luma / 4;
    const struct {
        size_t deepAt, yv12At, count;
    } planes[] = {{0, 0, luma}, {luma, luma + chroma, chroma}, {luma + chroma, luma, chroma}};
    for (const auto& plane : planes) {
        double diff = 0;
        // Dividing a 10-bit code by 4 puts it on the 8-bit scale, so each plane's mean gap to YV12
        // must stay under one step.
        for (size_t i = 0; i < plane.count; ++i)
            diff += std::abs(codes[plane.deepAt + i] / 4.0 - yv12[plane.yv12At + i]);
        EXPECT_LT(diff / double(plane.count), 1.0) << plane.deepAt;
    }
}

// Pictures already in the connected layout go on as they are: the sample shows the decoder's own
// planes, which hold the picture its buffer holds and stay valid while the sample is held, however
// far the decoder goes on. Pictures that need converting come in the buffer alone.
TEST(VideoPixelFormats, PicturesInTheLayoutGoOnAsTheyAre)
{
    const struct {
        int32_t format;
        const char* fixture;
        size_t sampleBytes;
        // cbFirst tells whether Cb comes before Cr in the buffer: YV12 puts Cr first, the 16-bit
        // layout Cb first.
        bool cbFirst;  // in the buffer
        bool planar;
    } cases[] = {{LAVOutPixFmt_YV12, "h264_aac.mp4", 1, false, true},
                 {LAVOutPixFmt_YUV420P10, "h264_10bit.mkv", 2, true, true},
                 {LAVOutPixFmt_RGB32, "h264_aac.mp4", 4, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        ComPtr<IBaseFilter> decoder = MakeVideoDecoder();
        OnlyPixelFormat(*SettingsOf(decoder), c.format);
        DecoderChain chain;
        chain.Build(c.fixture, AVMEDIA_TYPE_VIDEO, decoder);
        ASSERT_EQ(chain.ConnectOutput(), S_OK);
        chain.Pause();
        chain.DecodeAll();
        ASSERT_GT(chain.sink->samples.size(), 10u);
        // first is the sample the sink keeps holding. The planar layouts must expose IPlanarSample
        // and RGB32 must not.
        const auto planar = chain.sink->first.As<IPlanarSample>();
        ASSERT_EQ(bool(planar), c.planar);
        if (!planar) continue;
        SamplePlanes planes;
        ASSERT_EQ(planar->GetPlanes(&planes), S_OK);
        EXPECT_EQ(planes.width, kW);
        EXPECT_EQ(planes.height, kH);
        const std::vector<uint8_t>& buffer = chain.sink->samples[0].data;
        const size_t luma = size_t(kW) * kH * c.sampleBytes, chroma = luma / 4;
        // The planes come Y, Cb, Cr. For YV12, luma is 76800 and chroma 19200, so Cb sits at 96000
        // and Cr at 76800 in the buffer.
        const size_t at[3] = {0, c.cbFirst ? luma : luma + chroma, c.cbFirst ? luma + chroma : luma};
        for (size_t i = 0; i < 3; ++i) {
            // Rows are compared one at a time because a plane's stride may be wider than its
            // picture bytes.
            const size_t rowBytes = (i ? kW / 2 : kW) * c.sampleBytes, rows = i ? kH / 2 : kH;
            for (size_t r = 0; r < rows; ++r)
                ASSERT_EQ(std::memcmp(planes.data[i] + r * size_t(planes.strides[i]),
                                      buffer.data() + at[i] + r * rowBytes, rowBytes),
                          0)
                    << "plane " << i << " row " << r;
        }
    }
}

TEST(VideoPixelFormats, LimitedRgbStaysWithin16To235)
{
    // At full range this picture reaches both 0 and 255. At limited range every byte must stay
    // within 16 to 235.
    const auto full = FirstPicture(LAVOutPixFmt_RGB24, 2);
    const auto limited = FirstPicture(LAVOutPixFmt_RGB24, 1);
    ASSERT_EQ(full.size(), limited.size());
    EXPECT_EQ(*std::min_element(full.begin(), full.end()), 0);
    EXPECT_EQ(*std::max_element(full.begin(), full.end()), 255);
    EXPECT_GE(*std::min_element(limited.begin(), limited.end()), 16);
    EXPECT_LE(*std::max_element(limited.begin(), limited.end()), 235);
}

TEST(VideoStreaming, FlushStartsOverWithADiscontinuity)
{
    DecoderChain chain;
    chain.Build("h264_aac.mp4", AVMEDIA_TYPE_VIDEO, MakeVideoDecoder());
    ASSERT_EQ(chain.ConnectOutput(), S_OK);
    chain.Pause();
    // before records how many pictures came out of the first 30 packets before the flush.
    chain.source->Push(30);
    const size_t before = chain.sink->samples.size();
    chain.source->Restart();
    chain.source->Push(20);
    chain.source->EndOfStream();
    const auto& samples = chain.sink->samples;
    ASSERT_GT(samples.size(), before);
    // Nothing queued before the flush comes out after it.
    EXPECT_EQ(samples.size(), before + 20);
    EXPECT_TRUE(samples[before].discontinuity);
    // After the rewind, times start again near zero.
    EXPECT_NEAR(double(*samples[before].start), 0.0, 1e6);
    for (size_t i = before + 1; i < samples.size(); ++i) {
        EXPECT_FALSE(samples[i].discontinuity);
        EXPECT_GT(*samples[i].start, *samples[i - 1].start);
    }
}

// Faster than 1.5 the pictures nothing refers to (h264_aac.mp4's B-frames but the pyramid's
// middle one) are left undecoded; the others come as at rate 1.
TEST(VideoStreaming, FastSegmentsSkipPicturesNothingRefersTo)
{
    // starts[0] collects the times at rate 1.5 and starts[1] those at 2.0.
    std::vector<REFERENCE_TIME> starts[2];
    const double rates[2] = {1.5, 2.0};
    for (int i = 0; i < 2; ++i) {
        DecoderChain chain;
        chain.Build("h264_aac.mp4", AVMEDIA_TYPE_VIDEO, MakeVideoDecoder());
        ASSERT_EQ(chain.ConnectOutput(), S_OK);
        chain.Pause();
        // The new segment is sent before any packet and without a flush, so the whole stream plays
        // at that rate.
        chain.source->NewSegment(rates[i]);
        chain.DecodeAll();
        for (const auto& sample : chain.sink->samples) starts[i].push_back(*sample.start);
        if (i == 0) {
            EXPECT_EQ(int(starts[0].size()), chain.source->Delivered()) << "every picture at 1.5";
        }
    }
    // At 2.0, between a quarter and three quarters of the 1.5 count must remain: the skipped
    // pictures are dropped, not the reference ones.
    EXPECT_LT(starts[1].size(), starts[0].size() * 3 / 4);
    EXPECT_GT(starts[1].size(), starts[0].size() / 4);
    EXPECT_TRUE(std::is_sorted(starts[1].begin(), starts[1].end()));
    // Every time at 2.0 must also appear at 1.5, so the kept pictures are not retimed.
    for (const REFERENCE_TIME start : starts[1])
        EXPECT_NE(std::find(starts[0].begin(), starts[0].end(), start), starts[0].end()) << "times as at 1.5";
}

TEST(VideoSettings, EveryMethodKeepsItsValue)
{
    ComPtr<ILAVVideoSettings> s = SettingsOf(MakeVideoDecoder());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->SetNumThreads(3), S_OK);
    EXPECT_EQ(s->GetNumThreads(), 3u);
    EXPECT_EQ(s->SetStreamAR(0), S_OK);
    EXPECT_EQ(s->GetStreamAR(), 0u);
    EXPECT_EQ(s->SetRGBOutputRange(1), S_OK);
    EXPECT_EQ(s->GetRGBOutputRange(), 1u);
    EXPECT_EQ(s->SetHWAccel(HWAccel_DXVA2CopyBack), S_OK);
    EXPECT_EQ(s->GetHWAccel(), HWAccel_DXVA2CopyBack);
    // Index 7 is on by default and 8 is past the end.
    EXPECT_TRUE(s->GetHWAccelCodec(7));
    EXPECT_EQ(s->SetHWAccelCodec(7, false), S_OK);
    EXPECT_FALSE(s->GetHWAccelCodec(7));
    EXPECT_EQ(s->SetHWAccelCodec(8, true), E_INVALIDARG);
    // All 60 format entries start switched on, and index 60 is out of range.
    for (int32_t i = 0; i < 60; ++i) EXPECT_TRUE(s->GetFormatConfiguration(i)) << i;
    EXPECT_EQ(s->SetFormatConfiguration(60, true), E_INVALIDARG);
    EXPECT_TRUE(s->GetPixelFormat(LAVOutPixFmt_NV12));
    EXPECT_TRUE(s->GetPixelFormat(LAVOutPixFmt_YV12));
    EXPECT_FALSE(s->GetPixelFormat(2));  // a layout not produced here
    EXPECT_EQ(s->SetPixelFormat(LAVOutPixFmt_NB, true), E_INVALIDARG);
    // These setters are checked only for returning S_OK.
    for (HRESULT hr : {s->SetRuntimeConfig(true), s->SetDeintFieldOrder(0), s->SetDeintForce(true),
                       s->SetSWDeintMode(1), s->SetSWDeintOutput(0), s->SetDitherMode(1), s->SetHWAccelDeintMode(1)})
        EXPECT_EQ(hr, S_OK);
}

TEST(VideoSettings, PlayerSettingsDecodeWithHardwareAllowed)
{
    // The player's choice; without a VAAPI device (or on any failure) decoding stays in software.
    ComPtr<IBaseFilter> decoder = MakeVideoDecoder();
    ComPtr<ILAVVideoSettings> s = SettingsOf(decoder);
    s->SetNumThreads(0);
    s->SetStreamAR(0);
    s->SetRGBOutputRange(2);
    s->SetDeintForce(true);
    s->SetSWDeintMode(1);
    s->SetHWAccel(HWAccel_DXVA2CopyBack);
    DecoderChain chain;
    chain.Build("mpeg2.ts", AVMEDIA_TYPE_VIDEO, decoder);
    ASSERT_EQ(chain.ConnectOutput(), S_OK);
    chain.Pause();
    chain.DecodeAll();
    // Whatever path the decoding takes, the chain must deliver one picture per packet.
    EXPECT_EQ(int(chain.sink->samples.size()), chain.source->Delivered());
}

}  // namespace
