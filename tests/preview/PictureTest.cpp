// The renderer's negotiation and the making of a picture from a decoded frame.
#include "ui/preview/PreviewScaler.h"
#include "engine/preview/Render2BMP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds a type whose format block is a VIDEOINFOHEADER2 with a 24-bit header of the given size
// and picture aspect; the subtype is set separately from the bit count, so a subtype that does not
// match can be tested.
AM_MEDIA_TYPE VideoType(const GUID& subtype, int32_t width, int32_t height, uint32_t aspectX, uint32_t aspectY)
{
    VIDEOINFOHEADER2 vih{};
    vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih.bmiHeader.biWidth = width;
    vih.bmiHeader.biHeight = height;
    vih.bmiHeader.biBitCount = 24;
    vih.dwPictAspectRatioX = aspectX;
    vih.dwPictAspectRatioY = aspectY;
    AM_MEDIA_TYPE type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = subtype;
    type.SetFormat(FORMAT_VideoInfo2, vih);
    return type;
}

// Gives the address of a temporary so that a type built inline can be passed as a pointer; the
// temporary lives to the end of the full expression, which covers the call.
const AM_MEDIA_TYPE* Ref(const AM_MEDIA_TYPE& type) { return &type; }

// Channels within a few steps: the resampler's arithmetic is not exact.
testing::AssertionResult Near(const QColor& got, const QColor& want)
{
    // The worst channel decides, so one channel off by 4 fails even when the other two match
    // exactly.
    const int off = std::max(
        {std::abs(got.red() - want.red()), std::abs(got.green() - want.green()), std::abs(got.blue() - want.blue())});
    if (off <= 3) return testing::AssertionSuccess();
    return testing::AssertionFailure() << got.name().toStdString() << " instead of " << want.name().toStdString();
}

TEST(Render2BMP, AcceptsOnlyRgb24VideoWithItsFormatBlock)
{
    const auto renderer = MakeCom<TRender2BMP>(TRenderShowEvent{});
    EXPECT_EQ(renderer->CheckMediaType(nullptr), E_POINTER);
    EXPECT_EQ(renderer->CheckMediaType(Ref(VideoType(MEDIASUBTYPE_RGB24, 64, 36, 16, 9))), S_OK);
    EXPECT_EQ(renderer->CheckMediaType(Ref(VideoType(MEDIASUBTYPE_NV12, 64, 36, 16, 9))), E_INVALIDARG);
    AM_MEDIA_TYPE noFormat = VideoType(MEDIASUBTYPE_RGB24, 64, 36, 16, 9);
    // A format block cut to 10 bytes is shorter than the header, so the type is refused even
    // though its subtype is RGB24.
    noFormat.format.resize(10);
    EXPECT_EQ(renderer->CheckMediaType(&noFormat), E_INVALIDARG);
    // Everything but the major type is valid video, so only the audio major type can cause the
    // refusal.
    AM_MEDIA_TYPE audio = VideoType(MEDIASUBTYPE_RGB24, 64, 36, 16, 9);
    audio.majortype = MEDIATYPE_Audio;
    EXPECT_EQ(renderer->CheckMediaType(&audio), E_INVALIDARG);
    CLSID clsid{};
    renderer->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_Render2BMP);
    EXPECT_EQ(renderer->ObjectName(), "R2BMP  Renderer");
}

// One case: the stated X:Y and the aspect the renderer must report for a 720 by 576 frame.
struct AspectCase {
    uint32_t x, y;
    double aspect;
};

// Prints the case as X:Y in test names and failure messages instead of its raw bytes.
void PrintTo(const AspectCase& c, std::ostream* os) { *os << c.x << ":" << c.y; }

class Render2BMPAspect : public testing::TestWithParam<AspectCase> {};

TEST_P(Render2BMPAspect, FirstSampleComesWithTheFrameSizeAndPictureAspect)
{
    int32_t width = 0, height = 0;
    double aspect = 0;
    PictureOrientation orientation;
    const auto renderer =
        MakeCom<TRender2BMP>([&](IMediaSample*, int32_t w, double a, int32_t h, PictureOrientation o) {
            width = w;
            aspect = a;
            height = h;
            orientation = o;
        });
    EXPECT_EQ(renderer->SetMediaType(nullptr), E_POINTER);
    AM_MEDIA_TYPE type = VideoType(MEDIASUBTYPE_RGB24, 720, 576, GetParam().x, GetParam().y);
    // The orientation travels packed in dwReserved2 of the format block; the callback must hand
    // back the same orientation.
    type.FormatAs<VIDEOINFOHEADER2>()->dwReserved2 = PictureOrientation{1, true}.Packed();
    ASSERT_EQ(renderer->SetMediaType(&type), S_OK);
    // A null sample is enough, since the checks cover only what was taken from the media type set
    // before.
    renderer->OnReceiveFirstSample(nullptr);
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 576);
    EXPECT_DOUBLE_EQ(aspect, GetParam().aspect);
    EXPECT_EQ(orientation, (PictureOrientation{1, true}));
}

// When either part of the stated aspect is zero, the aspect falls back to width over height: 720 /
// 576 = 1.25.
INSTANTIATE_TEST_SUITE_P(Aspects, Render2BMPAspect,
                         testing::Values(AspectCase{16, 9, 16.0 / 9}, AspectCase{4, 3, 4.0 / 3},
                                         AspectCase{0, 0, 720.0 / 576},  // none stated: square pixels
                                         AspectCase{16, 0, 720.0 / 576}));

TEST(PreviewScaler, HeightIsTruncOf180ByTheAspect)
{
    // The height is 180 divided by the aspect and truncated: 101.25 gives 101, 135 stays 135, 76.6
    // gives 76. A very wide aspect is kept at 1 line rather than 0.18 truncating to 0, a very tall
    // one is capped at kMaxHeight, and zero or negative aspects give 0.
    EXPECT_EQ(PreviewScaler::PictureHeight(16.0 / 9), 101);
    EXPECT_EQ(PreviewScaler::PictureHeight(4.0 / 3), 135);
    EXPECT_EQ(PreviewScaler::PictureHeight(2.35), 76);
    EXPECT_EQ(PreviewScaler::PictureHeight(1000), 1);
    EXPECT_EQ(PreviewScaler::PictureHeight(0.01), PreviewScaler::kMaxHeight);
    EXPECT_EQ(PreviewScaler::PictureHeight(0), 0);
    EXPECT_EQ(PreviewScaler::PictureHeight(-1), 0);
}

// A bottom-up BGR24 frame with rows padded to 4 bytes: the top half blue, the bottom half red.
std::vector<uint8_t> TwoColourFrame(int width, int height)
{
    // Rows round up to a multiple of 4 bytes: width 63 needs 189 bytes and gets 192, while width
    // 64 needs exactly 192 and gets no padding.
    const int stride = (width * 3 + 3) & ~3;
    // The 0xEE fill has a green channel of 238, so padding that is read as a pixel shows up in the
    // green checks.
    std::vector<uint8_t> frame(size_t(stride) * height, 0xEE);  // padding bytes that must not show
    for (int row = 0; row < height; ++row) {                    // row 0 is the bottom line
        // In bottom-up order the low row indices form the bottom of the picture, so they are red;
        // for height 36, rows 0 to 17 are red.
        const bool bottomHalf = row < height / 2;
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &frame[size_t(row) * stride + size_t(x) * 3];
            pixel[0] = bottomHalf ? 0 : 255;  // B
            pixel[1] = 0;                     // G
            pixel[2] = bottomHalf ? 255 : 0;  // R
        }
    }
    return frame;
}

TEST(PreviewScaler, BottomUpPaddedRowsComeOutUprightAndUnpadded)
{
    // Widths 63 and 30 need padding (189 and 90 bytes round up to 192 and 92); 64 and 1920 do not.
    // Their heights are 36, 35, 16 and 1080.
    for (int width : {64, 63, 30, 1920}) {  // with and without padding
        const int height = width * 9 / 16;
        const auto frame = TwoColourFrame(width, height);
        PreviewScaler scaler;
        const QImage picture = scaler.Scale(frame.data(), int32_t(frame.size()), width, height, 16.0 / 9);
        ASSERT_EQ(picture.size(), QSize(180, 101)) << width;
        // Row 5 lies near the top of the 101-line picture and row 95 near the bottom, both in the
        // middle column.
        EXPECT_TRUE(Near(picture.pixelColor(90, 5), QColor(0, 0, 255))) << width;
        EXPECT_TRUE(Near(picture.pixelColor(90, 95), QColor(255, 0, 0))) << width;
        // Every real pixel has green 0, so the last column must come only from pixels; padding
        // would bring 238.
        EXPECT_LE(picture.pixelColor(179, 50).green(), 3) << "no padding bytes at the right edge, " << width;
    }
}

// A film stored on its side comes out upright and 180 wide: blue over red turned a quarter
// clockwise is red beside blue, turned counterclockwise blue beside red.
TEST(PreviewScaler, PicturesStoredOnTheirSideComeOutUpright)
{
    const auto frame = TwoColourFrame(64, 36);
    for (const int turns : {1, 3}) {
        PreviewScaler scaler;
        const QImage picture =
            scaler.Scale(frame.data(), int32_t(frame.size()), 64, 36, 16.0 / 9, PictureOrientation{turns, false});
        // A quarter turn swaps the frame's sides, so the 16:9 frame becomes 9:16, and at width 180
        // that is 180 * 16 / 9 = 320 lines.
        ASSERT_EQ(picture.size(), QSize(180, 320));
        const QColor red(255, 0, 0), blue(0, 0, 255);
        // Column 10 is near the left edge and column 170 near the right, both at half height.
        EXPECT_TRUE(Near(picture.pixelColor(10, 160), turns == 1 ? red : blue)) << turns;
        EXPECT_TRUE(Near(picture.pixelColor(170, 160), turns == 1 ? blue : red)) << turns;
    }
}

// A copy of `frame` that ends where an unreadable page begins, as a sample's buffer may.
class GuardedCopy {
public:
    explicit GuardedCopy(const std::vector<uint8_t>& frame)
    {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        // Rounds up to whole pages and adds one more page as the guard: an 8000-byte frame with
        // 4096-byte pages takes 2 data pages, 3 in all.
        const size_t dataPages = (frame.size() + page - 1) / page;
        size_ = (dataPages + 1) * page;
        void* mapped = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(mapped, MAP_FAILED);
        base_ = static_cast<uint8_t*>(mapped);
        mprotect(base_ + dataPages * page, page, PROT_NONE);
        // The copy goes to the end of the data pages, not their start, so the frame's last byte
        // sits right before the PROT_NONE page.
        data_ = base_ + dataPages * page - frame.size();
        std::memcpy(data_, frame.data(), frame.size());
    }
    // Unmaps the whole mapping, guard page included.
    ~GuardedCopy() { munmap(base_, size_); }
    const uint8_t* data() const { return data_; }

private:
    uint8_t* base_ = nullptr;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

TEST(PreviewScaler, ReadsNothingPastTheFramesLastByte)
{
    for (int width : {64, 63, 30, 1920}) {
        const int height = width * 9 / 16;
        const auto frame = TwoColourFrame(width, height);
        // One guarded buffer serves both signs, so both reading directions end at the same guard
        // page.
        const GuardedCopy guarded(frame);
        PreviewScaler scaler;
        for (int signedHeight : {height, -height})  // the last row in memory read first, then last
            EXPECT_EQ(scaler.Scale(guarded.data(), int32_t(frame.size()), width, signedHeight, 16.0 / 9).size(),
                      QSize(180, 101))
                << width;
    }
}

TEST(PreviewScaler, NegativeHeightMeansTopDownRows)
{
    const auto frame = TwoColourFrame(64, 36);  // read top-down, red is on top
    PreviewScaler scaler;
    // A negative height flips the row order, so the first row in memory, which is red, becomes the
    // top line.
    const QImage picture = scaler.Scale(frame.data(), int32_t(frame.size()), 64, -36, 16.0 / 9);
    ASSERT_EQ(picture.size(), QSize(180, 101));
    EXPECT_TRUE(Near(picture.pixelColor(90, 5), QColor(255, 0, 0)));
}

TEST(PreviewScaler, FramesShorterThanTheirSizeOrUnusableGiveNoPicture)
{
    const auto frame = TwoColourFrame(63, 36);  // stride 192
    PreviewScaler scaler;
    const auto scale = [&](int32_t length, int32_t width, int32_t height, double aspect) {
        return scaler.Scale(frame.data(), length, width, height, aspect).isNull();
    };
    // The full padded length of 192 * 36 = 6912 bytes is accepted.
    EXPECT_FALSE(scale(int32_t(frame.size()), 63, 36, 16.0 / 9));
    EXPECT_TRUE(scale(int32_t(frame.size()) - 1, 63, 36, 16.0 / 9)) << "one byte short";
    // 63 * 3 * 36 = 6804 bytes leaves out the 3 padding bytes per row, so it is 108 short of 6912
    // and is refused.
    EXPECT_TRUE(scale(63 * 3 * 36, 63, 36, 16.0 / 9)) << "unpadded length";
    // A zero width, zero height, zero aspect, negative length or null buffer each give a null
    // image instead of a picture.
    EXPECT_TRUE(scale(int32_t(frame.size()), 0, 36, 16.0 / 9));
    EXPECT_TRUE(scale(int32_t(frame.size()), 63, 0, 16.0 / 9));
    EXPECT_TRUE(scale(int32_t(frame.size()), 63, 36, 0));
    EXPECT_TRUE(scale(-1, 63, 36, 16.0 / 9));
    EXPECT_TRUE(scaler.Scale(nullptr, 100000, 63, 36, 16.0 / 9).isNull());
}

}  // namespace
