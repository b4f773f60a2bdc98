// The main window's behaviour that stands alone: the optimal video area, the click qualification
// of the video panel, the time text, the reason a dropped subtitle file was refused.
#include "ui/main/OptimalSize.h"
#include "ui/main/SubtitleFailure.h"
#include "ui/main/TimeText.h"
#include "ui/main/VideoClickQualifier.h"
#include "ui/translations/Translations.h"
#include "video/subtitles/SubtitleErrors.h"

#include <gtest/gtest.h>

namespace {

// OptimalVideoArea takes the video's height, its aspect and the screen size. For 360 lines at 16:9
// the natural width is 640; being under 400 lines it grows by 4/3 to 853 x 480.
TEST(OptimalVideoAreaTest, NaturalSizeDividedWhenTooLargeEnlargedWhenLow)
{
    const QSize fullHd(1920, 1080);
    const struct {
        int height;
        double aspect;
        QSize expected;
    } cases[] = {
        {360, 16.0 / 9.0, {853, 480}},   // under 400 lines: 4/3 larger
        {1080, 16.0 / 9.0, {960, 540}},  // 1.2 times would not fit: halved
        {720, 16.0 / 9.0, {1280, 720}},  // fits: as it is
        {576, 1024.0 / 576, {1024, 576}}, {480, 4.0 / 3.0, {640, 480}},
        {320, 9.0 / 16.0, {240, 427}},   // portrait, upright: enlarged as well
        {1920, 9.0 / 16.0, {360, 640}},  // a phone's portrait 1080p: a third
    };
    // The height is added to the failure message so a failing row can be told apart.
    for (const auto& c : cases) EXPECT_EQ(OptimalVideoArea(c.height, c.aspect, fullHd), c.expected) << c.height;
    // A zero height yields an empty size rather than a division of nothing.
    EXPECT_TRUE(OptimalVideoArea(0, 16.0 / 9.0, fullHd).isEmpty());
}

// Release answers whether that release toggles, and DoubleClick answers whether the double click
// toggles; each step's answer is checked in turn.
TEST(VideoClickQualifierTest, AClickActsOnTheReleaseBeforeIt)
{
    const int height = 150;  // the bottom fifteenth starts at 140
    struct Step {
        enum { Release, DoubleClick } kind;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        // y is the release's row inside a panel of the given height: 145 lies in the bottom
        // fifteenth and 50 does not.
        int y;
        bool toggles;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"the first click after start does nothing, the second toggles",
         {{Step::Release, Qt::LeftButton, Qt::NoModifier, 50, false},
          {Step::Release, Qt::LeftButton, Qt::NoModifier, 50, true}}},
        {"a click ending in the bottom fifteenth disarms the next",
         {{Step::Release, Qt::LeftButton, Qt::NoModifier, 50, false},
          {Step::Release, Qt::LeftButton, Qt::NoModifier, 145, true},
          {Step::Release, Qt::LeftButton, Qt::NoModifier, 50, false}}},
        {"a modifier or another button disarms",
         {{Step::Release, Qt::LeftButton, Qt::ShiftModifier, 50, false},
          {Step::Release, Qt::LeftButton, Qt::NoModifier, 50, false},
          {Step::Release, Qt::RightButton, Qt::NoModifier, 50, false},
          {Step::Release, Qt::LeftButton, Qt::NoModifier, 50, false}}},
        {"a double click after a qualifying click: two toggles cancel",
         {{Step::Release, Qt::LeftButton, Qt::NoModifier, 50, false},
          {Step::Release, Qt::LeftButton, Qt::NoModifier, 50, true},
          {Step::DoubleClick, Qt::LeftButton, Qt::NoModifier, 50, true},
          {Step::Release, Qt::LeftButton, Qt::NoModifier, 50, false}}},
        {"a double click as the first input toggles once, on its first release",
         {{Step::Release, Qt::LeftButton, Qt::NoModifier, 50, false},
          {Step::DoubleClick, Qt::LeftButton, Qt::NoModifier, 50, true},
          {Step::Release, Qt::LeftButton, Qt::NoModifier, 50, false},
          {Step::Release, Qt::LeftButton, Qt::NoModifier, 50, true}}},
    };
    for (const auto& c : cases) {
        // A fresh qualifier for each case, so the rule that the first click after start does
        // nothing applies to every case.
        VideoClickQualifier clicks;
        int i = 0;
        for (const Step& step : c.steps) {
            const bool toggles = step.kind == Step::Release
                                     ? clicks.Release(step.button, step.modifiers, step.y, height)
                                     : clicks.DoubleClick();
            // The case name and step index identify which step gave the wrong answer.
            EXPECT_EQ(toggles, step.toggles) << c.name << ", step " << i;
            ++i;
        }
    }
}

// TimeText takes a fraction of a day. 1500 / 86400000 is 1.5 seconds and reads 0:00:01, so the
// half second is dropped. 3723000 ms is 1 h 2 min 3 s, and 0.5 day is 12 hours.
TEST(TimeTextTest, HoursMinutesSeconds)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0:00:00"}, {1500 / 86400000.0, "0:00:01"}, {3723000 / 86400000.0, "1:02:03"}, {0.5, "12:00:00"}};
    for (const auto& [days, text] : cases) EXPECT_EQ(TimeText(days).toStdString(), text);
}

// SubtitleFailureText builds the message from the file name and a reason string, translated into
// the active language.
TEST(SubtitleFailureTextTest, EveryReasonOfTheLoaderReadsInBothLanguages)
{
    using namespace subtitle_errors;
    SetActiveLanguage(kRussian);
    EXPECT_EQ(SubtitleFailureText("a.srt", kNotSubtitles),
              QString::fromUtf8("Не удалось открыть a.srt: это не файл субтитров"));
    SetActiveLanguage(kEnglish);
    EXPECT_EQ(SubtitleFailureText("a.srt", kNotSubtitles), "a.srt could not be opened: not a subtitle file");

    // The English text is the prefix followed by the reason string itself, so each constant is its
    // own English wording. The Russian text must keep the Russian prefix and must not contain that
    // English string.
    for (const char* reason :
         {kNoSuchFile, kCannotRead, kTooLarge, kUnknownEncoding, kInvalidText, kNotSubtitles, kUnreadableStreams,
          kNoSubtitles, kUndecodable, kNotVobSubIndex, kNoVideo, kTrackTableFull}) {
        SetActiveLanguage(kEnglish);
        EXPECT_EQ(SubtitleFailureText("a", reason), QString("a could not be opened: ") + reason);
        SetActiveLanguage(kRussian);
        const QString russian = SubtitleFailureText("a", reason);
        EXPECT_TRUE(russian.startsWith(QString::fromUtf8("Не удалось открыть a: "))) << reason;
        EXPECT_FALSE(russian.contains(reason)) << reason << ": left in English";
    }
    SetActiveLanguage(kEnglish);
    // A reason outside the list is shown unchanged, and a "%2" in the name comes out literally.
    EXPECT_EQ(SubtitleFailureText("a%2", "something else"), "a%2 could not be opened: something else")
        << "another reason is shown as given";
    SetActiveLanguage(kRussian);
}

}  // namespace
