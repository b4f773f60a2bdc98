// The equalizer window: Reset and Save, the bands read at showing, Cancel, the drag mapping and the
// language switch, against a headless engine.
#include "app/settings/Settings.h"
#include "engine/DSPlayer.h"
#include "ui/equalizer/formDSP.h"
#include "ui/translations/Translations.h"
#include "tests/support/ButtonsFitTheirTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <string>

namespace {

// Members are built in the order they are declared, so the form is built after the player it is
// given and destroyed before it.
class EqualizerWindow : public testing::Test {
protected:
    // The ten band sliders are found by object name, pb_0 to pb_9; a missing one gives null.
    QSlider* Bar(int band) { return form.findChild<QSlider*>(QStringLiteral("pb_%1").arg(band)); }
    QPushButton* Button(const char* name) { return form.findChild<QPushButton*>(name); }

    // A move over the bar with the given buttons held.
    void Move(QSlider* bar, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // A move event carries Qt::NoButton as its own button and the held ones as its button
        // state. sendEvent delivers the event at once, so the slider and the engine have changed
        // before Move returns.
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    }

    TDSPlayer player{0, 0, ORBISK_FILTERS_DIR, 0};
    TDSP_Form form{player, nullptr};
};

int Stored(const std::string& name)
{
    int32_t value = -1;
    ReadSetting(name, SettingsKey::Audio, value);
    return value;
}

TEST_F(EqualizerWindow, ResetThenSaveStoresFlatBandsAndTheSwitch)
{
    // The stored 37 and 0, and the engine's bands 20 to 155, all differ from what Reset and Save
    // give, so the checks below prove that both acted.
    for (int i = 0; i < 10; ++i) WriteSetting("EQ" + std::to_string(i), 37, SettingsKey::Audio);
    WriteSetting("EQON", 0, SettingsKey::Audio);
    for (int i = 0; i < 10; ++i) player.SetEQBand(i, 20 + i * 15);
    player.SetEQEnable(true);
    form.Toggle();
    ASSERT_TRUE(form.isVisible());

    // Reset leaves the window open and sets every slider and every engine band to 100.
    Button("btn_reset")->click();
    EXPECT_TRUE(form.isVisible());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Bar(i)->value(), 100) << i;
        EXPECT_EQ(player.getEQBand(i), 100) << i;
    }
    Button("btn_save")->click();
    EXPECT_FALSE(form.isVisible());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Stored("EQ" + std::to_string(i)), 100) << i;
    EXPECT_EQ(Stored("EQON"), 1);
}

TEST_F(EqualizerWindow, SaveStoresTheSwitchOff)
{
    WriteSetting("EQON", 1, SettingsKey::Audio);
    player.SetEQEnable(true);
    form.Toggle();
    // The checkbox switches the engine off at once, before Save; Save then stores 0.
    form.findChild<QCheckBox*>("chk_eq")->click();
    EXPECT_FALSE(player.EQEnable());
    Button("btn_save")->click();
    EXPECT_EQ(Stored("EQON"), 0);
}

TEST_F(EqualizerWindow, StoredBandAppliedThroughTheEngineShowsOnItsSlider)
{
    WriteSetting("EQ3", 150, SettingsKey::Audio);
    int32_t value = 100;
    ReadSetting("EQ3", SettingsKey::Audio, value);
    // The stored value goes only to the engine. The slider can show 150 only if showing reads the
    // bands from the engine, and its neighbours at 100 show that no other band moved.
    player.SetEQBand(3, value);

    form.Toggle();
    EXPECT_EQ(Bar(3)->value(), 150);
    EXPECT_EQ(Bar(2)->value(), 100);
    EXPECT_EQ(Bar(4)->value(), 100);
}

TEST_F(EqualizerWindow, ShowingTakesTheEnginesSwitch)
{
    for (bool on : {true, false, true}) {
        player.SetEQEnable(on);
        // Each showing copies the engine's switch into the checkbox; the second Toggle hides the
        // window again.
        form.Toggle();
        EXPECT_EQ(form.findChild<QCheckBox*>("chk_eq")->isChecked(), on);
        form.Toggle();
        EXPECT_FALSE(form.isVisible());
    }
}

class EqualizerCancel : public EqualizerWindow, public testing::WithParamInterface<bool> {};

TEST_P(EqualizerCancel, RestoresTheBandsSeenAtShowing)
{
    const bool switchOff = GetParam();
    // The values include both ends of the range, 0 and 200.
    const int seen[10] = {0, 20, 55, 100, 130, 150, 170, 185, 199, 200};
    for (int i = 0; i < 10; ++i) player.SetEQBand(i, seen[i]);
    player.SetEQEnable(true);
    form.Toggle();

    // Drags on every bar, then a Reset, then one more drag leave the bands far from the values
    // seen, so Cancel has to restore each band.
    for (int i = 0; i < 10; ++i) Move(Bar(i), {5, 10 + i * 15});
    Button("btn_reset")->click();
    Move(Bar(6), {5, 3});
    if (switchOff) form.findChild<QCheckBox*>("chk_eq")->click();
    EXPECT_EQ(player.EQEnable(), !switchOff);

    // Cancel restores the values from the time of showing, not the flat values Reset gave.
    Button("btn_cancel")->click();
    EXPECT_FALSE(form.isVisible());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(player.getEQBand(i), seen[i]) << i;
    // The switch is left as it was set.
    EXPECT_EQ(player.EQEnable(), !switchOff);

    // Shown again, the sliders read the restored engine bands.
    form.Toggle();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Bar(i)->value(), seen[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(SwitchedOffInBetween, EqualizerCancel, testing::Bool());

struct DragCase {
    int y;
    // Worked values: y 44 gives 44*200/177 = 49.7, rounded 50, so 150. y 88 gives 99.4, so 101,
    // and y 89 gives 100.6, so 99. These two straddle the middle, and no row lands on 100.
    int expected;  // 200 - Round(y * 200 / 177)
};

class EqualizerDrag : public EqualizerWindow, public testing::WithParamInterface<DragCase> {};

TEST_P(EqualizerDrag, MapsThePointersHeightOntoTheBand)
{
    const DragCase c = GetParam();
    form.Toggle();
    for (int band : {0, 4, 9}) {
        QSlider* bar = Bar(band);
        // The table is worked out for a height of 177; at another height every expected value
        // would differ.
        ASSERT_EQ(bar->height(), 177);
        Move(bar, {11, c.y});
        EXPECT_EQ(bar->value(), c.expected) << band;
        EXPECT_EQ(player.getEQBand(band), c.expected) << band;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EqualizerDrag,
                         testing::Values(DragCase{0, 200}, DragCase{1, 199}, DragCase{44, 150}, DragCase{88, 101},
                                         DragCase{89, 99}, DragCase{120, 64}, DragCase{176, 1}),
                         [](const testing::TestParamInfo<DragCase>& info) {
                             return "y" + std::to_string(info.param.y);
                         });

TEST_F(EqualizerWindow, OnlyALeftButtonMoveOverTheBarActs)
{
    form.Toggle();
    QSlider* bar = Bar(2);
    const QPoint at(11, 30);
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A press and a release without a move change nothing, nor do moves with the right button,
    // with no button, above the bar (y -5), at y 177 (one past the last row, 176) or at x 30.
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    Move(bar, at, Qt::RightButton);
    Move(bar, at, Qt::NoButton);
    Move(bar, {11, -5});
    Move(bar, {11, 177});
    Move(bar, {30, 30});
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(player.getEQBand(2), 100);
}

TEST_F(EqualizerWindow, TheAutoLevelerGroupLiesBeyondTheClientArea)
{
    // The window is 336 wide, but the group starts at x 383, outside it. Its three bars still
    // exist and start at 50 of 100.
    EXPECT_EQ(form.size(), QSize(336, 264));
    QWidget* group = form.findChild<QWidget*>("grp_amp");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->x(), 383);
    for (const char* name : {"pb_Attack", "pb_release", "pb_max"}) {
        auto* bar = form.findChild<QSlider*>(name);
        ASSERT_NE(bar, nullptr) << name;
        EXPECT_EQ(bar->value(), 50) << name;
        EXPECT_EQ(bar->maximum(), 100) << name;
    }
}

struct LevelerCase {
    const char* bar;
    // Worked values: 120 * 100 / 180 = 66.7, rounded 67. pb_max gives the engine ten times its
    // position (67 gives 670); the other two bars pass the position on unchanged.
    int x;  // on a bar 180 wide: Round(x * 100 / 180)
    int position;
    uint32_t engine;
};

class AutoLeveler : public EqualizerWindow, public testing::WithParamInterface<LevelerCase> {};

TEST_P(AutoLeveler, ABarPressedSetsItsEngineValue)
{
    const LevelerCase c = GetParam();
    auto* bar = form.findChild<QSlider*>(c.bar);
    ASSERT_EQ(bar->width(), 180);
    const QPoint at(c.x, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A press alone, with no move, sets both the bar and the engine value.
    QApplication::sendEvent(bar, &press);
    EXPECT_EQ(bar->value(), c.position);
    const std::string name = c.bar;
    const uint32_t engine = name == "pb_Attack"    ? player.AMPAttack()
                            : name == "pb_release" ? player.AMPRelease()
                                                   : player.AMPMAX();
    EXPECT_EQ(engine, c.engine);
}

INSTANTIATE_TEST_SUITE_P(Table, AutoLeveler,
                         testing::Values(LevelerCase{"pb_Attack", 90, 50, 50}, LevelerCase{"pb_Attack", 1, 1, 1},
                                         LevelerCase{"pb_release", 179, 99, 99}, LevelerCase{"pb_release", 0, 0, 0},
                                         LevelerCase{"pb_max", 45, 25, 250}, LevelerCase{"pb_max", 120, 67, 670}));

TEST_F(EqualizerWindow, EnglishChangesTheCaptions)
{
    ASSERT_TRUE(SetActiveLanguage(kRussian));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Эквалайзер"));
    EXPECT_EQ(Button("btn_save")->text(), QStringLiteral("Сохранить"));
    ASSERT_TRUE(SetActiveLanguage(2));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Equalizer"));
    EXPECT_EQ(Button("btn_save")->text(), QStringLiteral("Save"));
    EXPECT_EQ(form.findChild<QCheckBox*>("chk_eq")->text(), QStringLiteral("On"));
    EXPECT_EQ(form.findChild<QWidget*>("lbl5")->property("text").toString(), QStringLiteral("1k"));
    // This sets Russian back, so tests run after this one start from Russian captions.
    SetActiveLanguage(kRussian);
}

TEST_F(EqualizerWindow, ButtonsShowTheirWholeTextsInBothLanguages)
{
    for (int language : {kRussian, kEnglish}) {
        ASSERT_TRUE(SetActiveLanguage(language));
        // Every button is checked in each language, labelled by name in its failure messages.
        ExpectButtonsFitTheirTexts(form, language == kRussian ? "Russian" : "English");
    }
    SetActiveLanguage(kRussian);
}

}  // namespace
