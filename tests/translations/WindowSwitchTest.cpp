/*
 * Builds small widget trees whose object names match a translation table and registers each one
 * with RegisterWindowTexts. The tests then check that registering shows the active language at
 * once. They also check that SetActiveLanguage rewrites titles, texts, tooltips, fonts,
 * file-dialog filters and tree headers together. A destroyed window must be skipped, a second
 * registration must replace the first table, and an unknown table or a null window must be
 * refused. SetUp and TearDown pin the shared active language to Russian around each test.
 */
#include "ui/translations/Translations.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Returns the same pointer with its own type so calls can be chained, and the object name is what
// the tables and Find look up.
template <typename T>
T* Named(const char* name, T* object)
{
    object->setObjectName(name);
    return object;
}

// The main window's controls under the names its table uses, built the way a window would.
std::unique_ptr<QWidget> MakeMainWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName("TfrmMain");
    QWidget* w = window.get();
    Named("TV", new QWidget(w));
    Named("play_button", new QPushButton(w));
    Named("video_settings_button", new QPushButton(w));
    Named("volume_gauge", new QSlider(w));
    auto* popMenu = Named("PopMenu", new QMenu(w));
    // addAction parents the action to the menu, which is a child of the window, so the window's
    // recursive findChild reaches the action by name.
    Named("N18", popMenu->addAction(QString()));
    QMenu* language = popMenu->addMenu(QString());
    // Z1 names the submenu's menu action, so its caption is read from that action's text.
    Named("Z1", language->menuAction());
    Named("mnLang1", language->addAction(QString()));
    Named("N22", language->addAction(QString()));
    // N8 is a menu object rather than an action, so kMainWindow reads its title.
    Named("N8", new QMenu(popMenu));  // a submenu named itself rather than by its action
    auto* save = Named("SaveDialog", new QFileDialog(w));
    save->setOption(QFileDialog::DontUseNativeDialog);
    return window;
}

// control is an object name, and read pulls the shown string from that object for comparison with
// russian or english.
struct Shown {
    const char* control;
    std::function<QString(QObject*)> read;
    const char* russian;
    const char* english;
};

// Reading by property name lets one function serve buttons and actions alike; an object without
// the property yields an empty string.
QString Text(QObject* o) { return o->property("text").toString(); }
QString Tip(QObject* o) { return o->property("toolTip").toString(); }

// Rows that read the same in both languages check that a switch leaves them alone. TV checks a
// font family that changes with the language. The filter appears in Qt's "(*.m3u)" form, while the
// table holds the pipe form.
const Shown kMainWindow[] = {
    {"TfrmMain", [](QObject* o) { return static_cast<QWidget*>(o)->windowTitle(); }, "Orbisk", "Orbisk"},
    {"play_button", Tip, "Воспроизвести/Пауза", "Play\\Pause"},
    {"video_settings_button", Tip, "Видеопараметры", "Brightness\\Contrast"},
    {"volume_gauge", Tip, "Громкость", "Volume"},
    {"N18", Text, "Открыть файл", "Open file"},
    {"Z1", Text, "Язык", "Language"},
    {"mnLang1", Text, "Русский", "Русский"},
    {"N22", Text, "English", "English"},
    {"N8", [](QObject* o) { return static_cast<QMenu*>(o)->title(); }, "Пропорции изображения", "video aspect ratios"},
    {"TV", [](QObject* o) { return static_cast<QWidget*>(o)->font().family(); }, "Calibri", "Tahoma"},
    {"SaveDialog", [](QObject* o) { return static_cast<QFileDialog*>(o)->nameFilters().join(";;"); },
     "M3U плейлист (*.m3u)", "M3U playlist (*.m3u)"},
};

QObject* Find(QWidget* window, const char* name)
{
    // findChild searches only descendants, so the window's own name is compared first.
    return window->objectName() == name ? window : window->findChild<QObject*>(name);
}

void ExpectShows(QWidget* window, int language)
{
    for (const Shown& shown : kMainWindow) {
        QObject* control = Find(window, shown.control);
        // A fatal failure here returns from ExpectShows only, and the calling test goes on.
        ASSERT_NE(control, nullptr) << shown.control;
        EXPECT_EQ(shown.read(control), QString::fromUtf8(language == kEnglish ? shown.english : shown.russian))
            << shown.control;
    }
}

class WindowSwitchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SetActiveLanguage(kRussian)); }
    void TearDown() override { SetActiveLanguage(kRussian); }
};

TEST_F(WindowSwitchTest, MainWindowSwitchesEveryTextAtOnce)
{
    auto window = MakeMainWindow();
    // Registering applies the active language right away, so Russian is expected before any
    // switch.
    ASSERT_TRUE(RegisterWindowTexts(window.get(), "TfrmMain"));
    ExpectShows(window.get(), kRussian);
    ASSERT_TRUE(SetActiveLanguage(kEnglish));
    ExpectShows(window.get(), kEnglish);
    // Switching back checks that the English texts do not stick.
    ASSERT_TRUE(SetActiveLanguage(kRussian));
    ExpectShows(window.get(), kRussian);
}

TEST_F(WindowSwitchTest, WindowMadeAfterTheSwitchStartsInEnglish)
{
    // The switch happens before the window exists, so registration alone must give the English
    // texts.
    ASSERT_TRUE(SetActiveLanguage(kEnglish));
    auto window = MakeMainWindow();
    ASSERT_TRUE(RegisterWindowTexts(window.get(), "TfrmMain"));
    ExpectShows(window.get(), kEnglish);
}

TEST_F(WindowSwitchTest, OpenEqualizerWindowFollowsTheSwitch)
{
    QWidget window;
    auto* enable = Named("chk_eq", new QCheckBox(&window));
    auto* group = Named("grp_amp", new QGroupBox(&window));
    // The button sits inside the group box, and it is still translated because the lookup reaches
    // nested children.
    auto* save = Named("btn_save", new QPushButton(group));
    ASSERT_TRUE(RegisterWindowTexts(&window, "TDSP_Form"));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Эквалайзер"));
    EXPECT_EQ(enable->text(), QString::fromUtf8("Включен"));
    ASSERT_TRUE(SetActiveLanguage(kEnglish));
    EXPECT_EQ(window.windowTitle(), "Equalizer");
    EXPECT_EQ(enable->text(), "On");
    EXPECT_EQ(save->text(), "Save");
    // The leading and trailing spaces are part of the expected title.
    EXPECT_EQ(group->title(), " Auto-Leveler ");
}

TEST_F(WindowSwitchTest, AssociationListColumnsAreTranslated)
{
    QWidget window;
    auto* list = Named("lv", new QTreeWidget(&window));
    // Two columns exist before registering, so the header has both cells to receive text.
    list->setColumnCount(2);
    ASSERT_TRUE(RegisterWindowTexts(&window, "TForm_RegisterFiles"));
    EXPECT_EQ(list->headerItem()->text(0), QString::fromUtf8("Тип"));
    EXPECT_EQ(list->headerItem()->text(1), QString::fromUtf8("Описание"));
    ASSERT_TRUE(SetActiveLanguage(kEnglish));
    EXPECT_EQ(list->headerItem()->text(0), "Type");
    EXPECT_EQ(list->headerItem()->text(1), "Description");
    EXPECT_EQ(window.windowTitle(), "Orbisk  -  File associations");
}

TEST_F(WindowSwitchTest, DestroyedWindowIsLeftOutOfLaterSwitches)
{
    auto gone = std::make_unique<QWidget>();
    QWidget kept;
    ASSERT_TRUE(RegisterWindowTexts(gone.get(), "TEForm"));
    ASSERT_TRUE(RegisterWindowTexts(&kept, "TEForm"));
    // The first window is destroyed before the switch, and the switch must skip it without a crash
    // and still update the kept window.
    gone.reset();
    ASSERT_TRUE(SetActiveLanguage(kEnglish));
    EXPECT_EQ(kept.windowTitle(), "Error");
}

TEST_F(WindowSwitchTest, RegisteringAgainReplacesTheTable)
{
    QWidget window;
    ASSERT_TRUE(RegisterWindowTexts(&window, "TEForm"));
    ASSERT_TRUE(RegisterWindowTexts(&window, "TForm_Video"));
    // The title comes from the second table, and the English switch follows that table too.
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Видеопроцессор"));
    ASSERT_TRUE(SetActiveLanguage(kEnglish));
    EXPECT_EQ(window.windowTitle(), "Videoparameters");
}

TEST_F(WindowSwitchTest, UnknownTableOrNoWindowIsRefused)
{
    QWidget window;
    window.setWindowTitle("kept");
    EXPECT_FALSE(RegisterWindowTexts(&window, "TfrPlaylist"));
    EXPECT_FALSE(RegisterWindowTexts(nullptr, "TEForm"));
    ASSERT_TRUE(SetActiveLanguage(kEnglish));
    // The title stays the same after the switch, so the refused registration left the window
    // unregistered.
    EXPECT_EQ(window.windowTitle(), "kept");
}

}  // namespace
