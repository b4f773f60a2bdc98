// The video processor window: the sliders' mapping onto the engine's picture values, Reset,
// Cancel, and nothing stored, against a headless engine.
#include "engine/DSPlayer.h"
#include "ui/translations/Translations.h"
#include "ui/videoproc/formVideo.h"
#include "tests/support/ButtonsFitTheirTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <functional>
#include <string>

namespace {

// A headless engine is bound to the form. The helpers find children by object name and send
// synthetic mouse events straight to a slider.
class VideoWindow : public testing::Test {
protected:
    QSlider* Slider(const char* name) { return form.findChild<QSlider*>(name); }
    QPushButton* Button(const char* name) { return form.findChild<QPushButton*>(name); }

    // The press happens at height 8. `button` is passed both as the button that changed and as the
    // buttons held.
    void Press(QSlider* slider, int x, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint at(x, 8);
        QMouseEvent press(QEvent::MouseButtonPress, at, slider->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(slider, &press);
    }
    // A move reports no changed button but `buttons` held, so the default simulates a left-button
    // drag.
    void Move(QSlider* slider, int x, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        const QPoint at(x, 8);
        QMouseEvent move(QEvent::MouseMove, at, slider->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
    }

    // Members are built in declaration order, so the player must come before the form whose
    // constructor receives it.
    TDSPlayer player{0, 0, ORBISK_FILTERS_DIR, 0};
    TForm_Video form{player, nullptr};
};

// Pairs a slider's object name with a getter for the engine value that slider drives, so each test
// checks all three sliders the same way.
struct Picture {
    const char* slider;
    std::function<int32_t(const TDSPlayer&)> value;
};

const Picture kPictures[] = {
    {"pb_Brightness", [](const TDSPlayer& p) { return p.Brightness(); }},
    {"pb_Contrast", [](const TDSPlayer& p) { return p.Contrast(); }},
    {"pb_Saturation", [](const TDSPlayer& p) { return p.Saturation(); }},
};

// Each row pairs a pointer x with an expected slider position. The engine value is that position
// minus 100. For example, width 209 and x 52 give 52*200/209 = 49.8, so position 50 and engine
// value -50.
struct ChangeCase {
    int width;     // the slider's width
    int x;         // the pointer's x
    int position;  // Round(x * 200 / width), halves to even, kept within 0 to 200
};

class VideoChange : public VideoWindow, public testing::WithParamInterface<ChangeCase> {};

TEST_P(VideoChange, SetsTheSliderAndTheEngineValue)
{
    const ChangeCase c = GetParam();
    form.Toggle();
    for (const Picture& picture : kPictures) {
        QSlider* slider = Slider(picture.slider);
        // The designed width is asserted before any resize, since the width-209 rows and the other
        // tests' press positions are computed against it.
        ASSERT_EQ(slider->width(), 209);
        slider->resize(c.width, slider->height());
        Press(slider, c.x);
        EXPECT_EQ(slider->value(), c.position) << picture.slider;
        EXPECT_EQ(picture.value(player), c.position - 100) << picture.slider;
        // A drag takes the same path.
        Move(slider, 0);
        // Moving to 0 first and then back to x makes this check follow the drag rather than the
        // earlier press, except where x itself maps to 0.
        Move(slider, c.x);
        EXPECT_EQ(slider->value(), c.position) << picture.slider;
        EXPECT_EQ(picture.value(player), c.position - 100) << picture.slider;
    }
}

// At width 209, x 105 gives 100.48, so 100, and x 106 gives 101.44, so 101. At width 400, x 5
// gives 2.5, which rounds to the even 2. Negative x is spelled "minus" because parameter names may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, VideoChange,
                         testing::Values(ChangeCase{209, 0, 0}, ChangeCase{209, 52, 50}, ChangeCase{209, 104, 100},
                                         ChangeCase{209, 105, 100}, ChangeCase{209, 106, 101},
                                         ChangeCase{209, 208, 199}, ChangeCase{209, 209, 200},
                                         ChangeCase{209, 260, 200}, ChangeCase{209, -12, 0},
                                         // Width 400: every odd x falls on a half.
                                         ChangeCase{400, 1, 0}, ChangeCase{400, 3, 2}, ChangeCase{400, 5, 2},
                                         ChangeCase{400, 7, 4}, ChangeCase{400, 201, 100}, ChangeCase{400, 203, 102},
                                         ChangeCase{400, 399, 200}),
                         [](const testing::TestParamInfo<ChangeCase>& info) {
                             const ChangeCase& c = info.param;
                             return "width" + std::to_string(c.width) + "_x" +
                                    (c.x < 0 ? "minus" + std::to_string(-c.x) : std::to_string(c.x));
                         });

// Each slider shows its engine value plus 100: 40 becomes 140, -25 becomes 75 and -100 becomes 0.
// The sliders are read again on the second showing.
TEST_F(VideoWindow, ShowingSetsTheSlidersFromTheEngine)
{
    form.Toggle();
    for (const Picture& picture : kPictures) EXPECT_EQ(Slider(picture.slider)->value(), 100) << picture.slider;
    form.Toggle();
    EXPECT_FALSE(form.isVisible());

    player.SetBrightness(40);
    player.SetContrast(-25);
    player.SetSaturation(-100);
    form.Toggle();
    EXPECT_EQ(Slider("pb_Brightness")->value(), 140);
    EXPECT_EQ(Slider("pb_Contrast")->value(), 75);
    EXPECT_EQ(Slider("pb_Saturation")->value(), 0);
}

// A right-button press, a right-button drag and a move with no button held must all leave the
// slider at neutral 100 and brightness at 0.
TEST_F(VideoWindow, OnlyTheLeftButtonMovesASlider)
{
    form.Toggle();
    QSlider* slider = Slider("pb_Brightness");
    Press(slider, 30, Qt::RightButton);
    Move(slider, 30, Qt::RightButton);
    Move(slider, 30, Qt::NoButton);
    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(player.Brightness(), 0);
}

// Reset ignores both the values set before showing and the contrast press made afterwards. It sets
// every slider to 100 and every engine value to 0 without hiding the window.
TEST_F(VideoWindow, ResetMakesThePictureNeutralAndStaysOpen)
{
    player.SetBrightness(30);
    player.SetContrast(-20);
    player.SetSaturation(50);
    form.Toggle();
    Press(Slider("pb_Contrast"), 200);
    Button("btn_reset")->click();
    EXPECT_TRUE(form.isVisible());
    for (const Picture& picture : kPictures) {
        EXPECT_EQ(Slider(picture.slider)->value(), 100) << picture.slider;
        EXPECT_EQ(picture.value(player), 0) << picture.slider;
    }
}

// Pressing at x 209 on the 209-wide sliders moves each one to 200, so the engine value becomes
// 100. Even after that, a Reset and another press, Cancel brings back 30, -20 and 50, and the next
// showing reflects them as 130, 80 and 150.
TEST_F(VideoWindow, CancelRestoresTheValuesSeenAtShowing)
{
    player.SetBrightness(30);
    player.SetContrast(-20);
    player.SetSaturation(50);
    form.Toggle();
    for (const Picture& picture : kPictures) Press(Slider(picture.slider), 209);
    EXPECT_EQ(player.Brightness(), 100);
    Button("btn_reset")->click();
    Press(Slider("pb_Saturation"), 3);

    Button("btn_cancel")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(player.Brightness(), 30);
    EXPECT_EQ(player.Contrast(), -20);
    EXPECT_EQ(player.Saturation(), 50);

    form.Toggle();
    EXPECT_EQ(Slider("pb_Brightness")->value(), 130);
    EXPECT_EQ(Slider("pb_Contrast")->value(), 80);
    EXPECT_EQ(Slider("pb_Saturation")->value(), 150);
}

// At the designed width 209, x 150 gives 143.5, so 144 and brightness 44, and x 20 gives 19.1, so
// 19 and saturation -81. After Save those become the values seen at showing, so a later Cancel
// keeps 44. The config folder is emptied first so that any registry file found afterwards must
// have been written here.
TEST_F(VideoWindow, SaveHidesAndKeepsTheValuesWithoutStoringThem)
{
    const QString config = qEnvironmentVariable("ORBISK_CONFIG_DIR");
    ASSERT_FALSE(config.isEmpty());
    QDir(config).removeRecursively();

    form.Toggle();
    Press(Slider("pb_Brightness"), 150);
    Press(Slider("pb_Saturation"), 20);
    Button("btn_save")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(player.Brightness(), 44);
    EXPECT_EQ(player.Saturation(), -81);
    form.Toggle();
    Button("btn_cancel")->click();
    EXPECT_EQ(player.Brightness(), 44);

    EXPECT_FALSE(QFileInfo::exists(config + "/registry.db"));
}

// The height is fixed at 194, while the width may grow past 266 to fit the buttons' texts.
// Captions change as soon as the active language is switched.
TEST_F(VideoWindow, CaptionsFollowTheLanguage)
{
    EXPECT_EQ(form.height(), 194);
    EXPECT_GE(form.width(), 266) << "as designed, or wider where the buttons' texts need it";
    ASSERT_TRUE(SetActiveLanguage(kEnglish));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Videoparameters"));
    EXPECT_EQ(form.findChild<QWidget*>("lbl5")->property("text").toString(), QStringLiteral("Saturation"));
    ASSERT_TRUE(SetActiveLanguage(kRussian));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Видеопроцессор"));
    EXPECT_EQ(Button("btn_reset")->text(), QStringLiteral("Сбросить"));
}

TEST_F(VideoWindow, ButtonsShowTheirWholeTextsInBothLanguages)
{
    for (int language : {kRussian, kEnglish}) {
        ASSERT_TRUE(SetActiveLanguage(language));
        ExpectButtonsFitTheirTexts(form, language == kRussian ? "Russian" : "English");
    }
    // Russian is left active afterwards, as the captions test also leaves it.
    SetActiveLanguage(kRussian);
}

}  // namespace
