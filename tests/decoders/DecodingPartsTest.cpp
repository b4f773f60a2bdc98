// The decoders' parts on their own: deinterlacing, audio time stamps, PCM packing, picture scaling.
#include "filters/audio/DecoderTimeline.h"
#include "filters/audio/PcmConverter.h"
#include "filters/video/Deinterlacer.h"
#include "filters/video/FrameWriter.h"

extern "C" {
#include <libavfilter/version_major.h>
#include <libavutil/channel_layout.h>
}

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>

namespace {

// Every allocated plane is set to 128. Planes after the first get (height + 1) / 2 rows, as for
// 4:2:0, so 48 rows give 24 chroma rows.
FramePtr GreyPicture(int width, int height, AVPixelFormat format, int64_t pts, bool interlaced)
{
    FramePtr frame = MakeFrame();
    frame->width = width;
    frame->height = height;
    frame->format = format;
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    // The loop stops at the first missing plane, so it also works for formats with fewer than four
    // planes.
    for (int plane = 0; plane < 4 && frame->data[plane]; ++plane)
        std::memset(frame->data[plane], 128,
                    size_t(frame->linesize[plane]) * size_t(plane ? (height + 1) / 2 : height));
    frame->pts = pts;
    frame->interlaced_frame = interlaced;
    frame->top_field_first = 1;
    return frame;
}

// fieldRate picks one output picture per field. picturesPerFrame is how many pictures each input
// frame should yield.
struct DeinterlaceCase {
    bool fieldRate;
    size_t picturesPerFrame;
};

bool AvFilterLoaded()
{
    // RTLD_NOLOAD only reports whether the library is already in the process; it never loads it.
    // The name carries the major version, as "libavfilter.so.N".
    void* library = dlopen("libavfilter.so." AV_STRINGIFY(LIBAVFILTER_VERSION_MAJOR), RTLD_NOW | RTLD_NOLOAD);
    if (library) dlclose(library);
    return library != nullptr;
}

// First in this file: the process has deinterlaced nothing yet (each case also runs on its own).
TEST(DeinterlacerLibrary, LoadedByTheFirstInterlacedPictureOnly)
{
    // This only holds while nothing earlier in the process has deinterlaced.
    ASSERT_FALSE(AvFilterLoaded()) << "nothing links libavfilter";
    Deinterlacer deinterlacer;
    deinterlacer.Configure(DeinterlaceSettings{2, 0, false});
    EXPECT_FALSE(AvFilterLoaded()) << "a deinterlacer that was given no picture";
    FramePtr frame = GreyPicture(64, 48, AV_PIX_FMT_YUV420P, 0, true);
    EXPECT_TRUE(deinterlacer.Push(*frame, [](AVFrame&) {}));
    EXPECT_TRUE(AvFilterLoaded());
}

class Deinterlacing : public ::testing::TestWithParam<DeinterlaceCase> {};

TEST_P(Deinterlacing, InterlacedPicturesLeaveAtTheChosenRate)
{
    constexpr int kFrames = 6;
    // With field rate, picturesPerFrame is 2, so the step below is 200000 and the times run 0,
    // 200000, 400000 and so on. At frame rate the step is 400000.
    constexpr int64_t kFrameTime = 400000;
    Deinterlacer deinterlacer;
    deinterlacer.Configure(DeinterlaceSettings{1, 0, GetParam().fieldRate});
    std::vector<int64_t> times;
    const auto keep = [&](AVFrame& out) { times.push_back(out.pts); };
    for (int i = 0; i < kFrames; ++i) {
        FramePtr frame = GreyPicture(64, 48, AV_PIX_FMT_YUV420P, i * kFrameTime, true);
        ASSERT_TRUE(deinterlacer.Push(*frame, keep));
    }
    // Drain hands out the pictures the deinterlacer still holds; without it the count would fall
    // short of kFrames * picturesPerFrame.
    deinterlacer.Drain(keep);
    ASSERT_EQ(times.size(), kFrames * GetParam().picturesPerFrame);
    const int64_t step = kFrameTime / int64_t(GetParam().picturesPerFrame);
    for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], int64_t(i) * step) << i;
    EXPECT_FALSE(deinterlacer.Started()) << "drained: starts over";
}

INSTANTIATE_TEST_SUITE_P(Rates, Deinterlacing, ::testing::Values(DeinterlaceCase{false, 1}, DeinterlaceCase{true, 2}),
                         [](const auto& info) { return info.param.fieldRate ? "FieldRate" : "FrameRate"; });

TEST(DecoderTimeline, AutoSyncFollowsTheSampleCountWithinTheTolerance)
{
    DecoderTimeline timeline;
    timeline.Start(48000);
    // Jumps returns true for a first frame with no time, so the count has to be placed.
    ASSERT_TRUE(timeline.Jumps(AV_NOPTS_VALUE, true)) << "the first frame places the count";
    timeline.Restart(1000000);
    timeline.Advance(48000);
    // Restart places the count at 1000000. 48000 samples at 48000 Hz then add exactly one second.
    EXPECT_EQ(timeline.TimeAt(timeline.Count()), 1000000 + kUnitsPerSecond);
    const int64_t expected = timeline.TimeAt(timeline.Count());
    // With the second argument true, 20 ms off stays within tolerance. With it false, the same 20
    // ms is a jump.
    EXPECT_FALSE(timeline.Jumps(expected + 20 * kUnitsPerMillisecond, true));
    EXPECT_TRUE(timeline.Jumps(expected + 20 * kUnitsPerMillisecond, false));
    EXPECT_FALSE(timeline.Jumps(expected, false));
    // A difference of exactly kSyncTolerance already counts as a jump.
    EXPECT_TRUE(timeline.Jumps(expected + DecoderTimeline::kSyncTolerance, true));
    EXPECT_FALSE(timeline.Jumps(AV_NOPTS_VALUE, true)) << "no time: the count goes on";
}

TEST(PcmConverter, TwentyFourBitsKeepTheTopThreeBytes)
{
    FramePtr frame = MakeFrame();
    frame->format = AV_SAMPLE_FMT_S32;
    frame->sample_rate = 48000;
    frame->nb_samples = 2;
    av_channel_layout_default(&frame->ch_layout, 1);
    ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    // Each 24-bit output sample is the top three bytes, written low first: 0x12345600 becomes 56
    // 34 12.
    const int32_t values[2] = {0x12345600, int32_t(0xFEDCBA00)};
    std::memcpy(frame->data[0], values, sizeof values);

    PcmConverter converter;
    const PcmFormat format{PcmKind::Int24, 1, 48000, 0x4};
    uint8_t out[6] = {};
    ASSERT_EQ(converter.Convert(frame.get(), format, out, 2), 2);
    const uint8_t expected[6] = {0x56, 0x34, 0x12, 0xBA, 0xDC, 0xFE};
    EXPECT_EQ(std::memcmp(out, expected, 6), 0);
}

TEST(PcmConverter, WhatDoesNotFitWaitsForTheNextBuffer)
{
    FramePtr frame = MakeFrame();
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->sample_rate = 44100;
    frame->nb_samples = 1000;
    av_channel_layout_default(&frame->ch_layout, 2);
    ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    const PcmFormat format{PcmKind::Int16, 2, 44100, 0x3};
    PcmConverter converter;
    // 1000 stereo 16-bit frames take 4 bytes each, 4000 bytes in all.
    std::vector<uint8_t> out(1000 * 4);
    // Only 600 of the 1000 frames fit. The next call, with no new frame, delivers the remaining
    // 400, and a third call has nothing left.
    EXPECT_EQ(converter.Convert(frame.get(), format, out.data(), 600), 600);
    EXPECT_EQ(converter.Convert(nullptr, format, out.data(), 600), 400);
    EXPECT_EQ(converter.Convert(nullptr, format, out.data(), 600), 0);
}

TEST(FrameWriter, ScalesToTheConnectedSizeWhenTheyDiffer)
{
    FramePtr frame = GreyPicture(64, 48, AV_PIX_FMT_YUV420P, 0, false);
    FrameWriter writer;
    // The odd sizes force scaling from 64x48 and a padded row.
    const OutputLayout layout{OutputPixelFormat::RGB24, 33, 17};
    std::vector<uint8_t> buffer(size_t(ImageSize(layout.format, layout.width, layout.height)), 0);
    ASSERT_TRUE(writer.Write(*frame, FrameWriter::Target{layout, YuvMatrix::BT601, true}, buffer.data()));
    const int stride = RowStride(layout.format, layout.width);
    // 33 pixels * 3 bytes = 99, which rounds up to the next multiple of 4, 100.
    EXPECT_EQ(stride, 100);
    // Only the 99 picture bytes of each row are checked, not the padding. A uniform grey picture
    // must come out near 128 in every channel.
    for (int row = 0; row < layout.height; ++row)
        for (int x = 0; x < layout.width * 3; ++x) ASSERT_NEAR(buffer[size_t(row * stride + x)], 128, 2);
}

}  // namespace
