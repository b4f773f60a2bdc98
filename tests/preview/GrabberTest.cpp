// The grabber on the generated media: picture sizes, clamping, bursts of requests, kill, and
// media or modules it cannot use.
#include "ui/preview/BMPOut.h"
#include "tests/preview/PreviewFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

class GrabberTest : public testing::Test {
protected:
    std::unique_ptr<TBMPOut> Start(const char* name, const std::string& filters = kFiltersDir)
    {
        return std::make_unique<TBMPOut>(Fixture(name), ready.target.Handle(), filters);
    }
    // Waits for the picture at the start, which every usable medium gives.
    void WaitForFirstPicture(const TBMPOut& grabber)
    {
        ASSERT_TRUE(PumpUntil([&] { return ready.count > 0; })) << "no picture at the start";
        EXPECT_EQ(grabber.fBitmap().serial, 1u);
    }
    // Asks for `position` and waits for its picture.
    PreviewPicture Request(TBMPOut& grabber, int32_t position)
    {
        const uint64_t before = grabber.fBitmap().serial;
        grabber.make(position);
        EXPECT_TRUE(PumpUntil([&] { return grabber.fBitmap().serial > before; })) << "no picture for " << position;
        return grabber.fBitmap();
    }

    ReadyCounter ready;
};

struct SizeCase {
    const char* file;
    int height;  // of the 180-pixel-wide picture
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.file; }

class PictureSizeTest : public GrabberTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(PictureSizeTest, MiddleOfTheMediumGivesA180PixelPictureOfItsAspect)
{
    const auto grabber = Start(GetParam().file);
    WaitForFirstPicture(*grabber);
    const int32_t length = grabber->Lengths();
    ASSERT_GT(length, 0);
    const PreviewPicture picture = Request(*grabber, length / 2);
    EXPECT_EQ(picture.position, length / 2);
    EXPECT_EQ(picture.image.width(), 180);
    EXPECT_EQ(picture.image.height(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Media, PictureSizeTest,
                         testing::Values(SizeCase{"long_2h.mp4", 101},     // 16:9, two hours
                                         SizeCase{"video_only.mp4", 135},  // 4:3
                                         SizeCase{"anamorphic.mkv", 101},  // 720 x 576 shown 16:9
                                         SizeCase{"h264_1080p30.mp4", 101},
                                         SizeCase{"portrait.mp4", 320}),  // 16:9 stored on its side
                         [](const auto& info) { return std::to_string(info.index); });

// portrait.mp4 is stored red left and blue right, and upright blue above red.
TEST_F(GrabberTest, APortraitFilmsPictureIsUpright)
{
    const auto grabber = Start("portrait.mp4");
    WaitForFirstPicture(*grabber);
    const QImage picture = grabber->fBitmap().image;
    ASSERT_EQ(picture.size(), QSize(180, 320));
    const QColor top = picture.pixelColor(90, 40), bottom = picture.pixelColor(90, 280);
    EXPECT_GT(top.blue(), 200);
    EXPECT_LT(top.red(), 60);
    EXPECT_GT(bottom.red(), 200);
    EXPECT_LT(bottom.blue(), 60);
}

TEST_F(GrabberTest, TheTwoHourFilmIsTwoHoursLongForTheGrabber)
{
    const auto grabber = Start("long_2h.mp4");
    WaitForFirstPicture(*grabber);
    EXPECT_EQ(grabber->Lengths(), 7200000);
}

TEST_F(GrabberTest, PositionsOutsideTheMediumAreClampedAndStillGivePictures)
{
    const auto grabber = Start("video_only.mp4");
    WaitForFirstPicture(*grabber);
    const int32_t length = grabber->Lengths();
    for (int32_t position : {length, length + 1, length * 10, -5000}) {
        const PreviewPicture picture = Request(*grabber, position);
        EXPECT_EQ(picture.image.size(), QSize(180, 135)) << position;
    }
}

TEST_F(GrabberTest, PicturesShowTheKeyFrameAtOrBeforeThePosition)
{
    // A key frame a minute on a moving test picture: 61 s and 119 s both show the one of 60 s,
    // which differs from the start's.
    const auto grabber = Start("long_2h.mp4");
    WaitForFirstPicture(*grabber);
    const QImage start = grabber->fBitmap().image;
    const QImage at61 = Request(*grabber, 61000).image;
    const QImage at119 = Request(*grabber, 119000).image;
    EXPECT_EQ(at61, at119);
    EXPECT_NE(at61, start);
}

TEST_F(GrabberTest, RequestsDuringAGrabAreDroppedAndTheLatestIsFollowed)
{
    const auto grabber = Start("h264_1080p30.mp4");
    WaitForFirstPicture(*grabber);
    const uint64_t before = grabber->fBitmap().serial;
    // A burst faster than any grab: at most the first taken and the last are grabbed.
    for (int32_t position = 1000; position <= 9000; position += 1000) grabber->make(position);
    ASSERT_TRUE(PumpUntil([&] { return grabber->fBitmap().position == 9000; }));
    QTest::qWait(300);  // nothing else comes afterwards
    const PreviewPicture last = grabber->fBitmap();
    EXPECT_EQ(last.position, 9000);
    EXPECT_LE(last.serial - before, 2u);
    EXPECT_EQ(ready.count, int(last.serial));
}

TEST_F(GrabberTest, KillLeavesNoThreadBehindAlsoDuringAGrab)
{
    Start("h264_1080p30.mp4").reset();  // anything the process keeps for good exists from here on
    const int threads = ThreadCount();
    // Idle, and a request's wake-up, seek, decode and stop: a 1080p grab takes well over 10 ms.
    for (int intoGrabMs : {-1, 0, 2, 5, 10}) {
        auto grabber = Start("h264_1080p30.mp4");
        WaitForFirstPicture(*grabber);
        if (intoGrabMs >= 0) {
            grabber->make(5000);
            std::this_thread::sleep_for(std::chrono::milliseconds(intoGrabMs));
        }
        grabber->kill();
        EXPECT_TRUE(grabber->Ended()) << intoGrabMs;
        EXPECT_TRUE(BackToThreads(threads)) << intoGrabMs;
        // A picture published just before the kill may still be on its way to the window.
        QCoreApplication::sendPostedEvents();
        const int posted = ready.count;
        grabber->make(1000);  // ignored
        QTest::qWait(100);
        EXPECT_EQ(ready.count, posted) << "nothing is posted after kill";
        ready.count = 0;
    }
}

TEST_F(GrabberTest, KillWhileTheGraphIsBeingBuiltEndsTheThread)
{
    Start("long_2h.mp4").reset();
    const int threads = ThreadCount();
    auto grabber = Start("long_2h.mp4");
    grabber->kill();
    EXPECT_TRUE(grabber->Ended());
    EXPECT_TRUE(BackToThreads(threads));
}

struct UnusableCase {
    const char* file;
    bool modules;
};

void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.file << (c.modules ? "" : " without modules"); }

class UnusableTest : public GrabberTest, public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableTest, GivesNoPictureAndEnds)
{
    const QString empty = QDir::temp().filePath("orbisk-preview-no-filters");
    QDir().mkpath(empty);
    const auto grabber = Start(GetParam().file, GetParam().modules ? kFiltersDir : empty.toStdString() + "/");
    ASSERT_TRUE(PumpUntil([&] { return grabber->Ended(); }));
    grabber->make(1000);
    QTest::qWait(200);
    EXPECT_EQ(ready.count, 0);
    EXPECT_TRUE(grabber->fBitmap().image.isNull());
}

INSTANTIATE_TEST_SUITE_P(Media, UnusableTest,
                         testing::Values(UnusableCase{"video_only.mp4", false},  // no filter modules
                                         UnusableCase{"not_media.mkv", true},    // text, not media
                                         UnusableCase{"no_such_file.mp4", true},
                                         UnusableCase{"audio.mp3", true}),  // nothing to show
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
