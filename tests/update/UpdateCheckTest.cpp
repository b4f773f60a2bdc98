// The whole update check against a scripted server, with its offer and message boxes under the
// shared Xvfb: what is shown, what is asked, and the stamp each way of closing leaves.
#include "ui/update/StartUpdateCheck.h"

#include "tests/support/OpenedPages.h"
#include "ScriptedHttpServer.h"
#include "app/settings/SettingsStore.h"
#include "integration/update/UpdateStamp.h"
#include "integration/update/WebPage.h"
#include "platform/registry/RegistryStore.h"
#include "ui/update/UpdateOfferDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <stdlib.h>

#include <filesystem>

using namespace std::chrono_literals;

namespace {

const ProgramVersion kRunning{3, 4, 5, 6};
const QDate kToday(2026, 12, 12);  // date stamp 49164
// The first line is the version and the second is skipped. The trimmed lines after it, up to the
// first empty line, become the changes, so the offer lists two items and never the hidden line.
const QByteArray kReply =
    "3.4.5.7\r\nnot used\r\n  Faster start \r\nFixed <b>subtitles</b> & more\r\n\r\nHidden line\r\n";

// Each test process keeps its settings in a folder of its own.
class SettingsFolder : public testing::Environment {
public:
    // Sets the variable before the first test runs, so the settings the tests read and write stay
    // in this temporary folder.
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "orbisk_update_XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder_ = pattern;
        setenv("ORBISK_CONFIG_DIR", folder_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

private:
    std::string folder_;
};
// Registering during static initialisation hands the environment to GoogleTest, which owns and
// deletes it.
const auto* const settingsFolder = testing::AddGlobalTestEnvironment(new SettingsFolder);

// The stored stamp text, or nothing when no stamp has been written.
std::optional<std::string> Stamp() { return SettingsStore()->ReadString(kUpdateStampKey, kUpdateStampValue); }

// Processes events for up to 10 seconds until a visible top-level window of the given type exists,
// so the check's reply can arrive in the meantime; returns null on timeout.
template <typename Window>
Window* WaitForWindow()
{
    Window* found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) found = window;
            return found != nullptr;
        },
        10000);
    return shown ? found : nullptr;
}

// True once no check is running, after processing events for at most 15 seconds.
bool WaitUntilIdle()
{
    return QTest::qWaitFor([] { return !UpdateCheckRunning(); }, 15000);
}

// A missing label yields a text that no expectation matches, so the test fails with a readable
// value instead of crashing.
QString LabelText(QWidget* window, const char* name)
{
    auto* label = window->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<missing>");
}

class UpdateCheckTest : public testing::Test {
protected:
    // Every test starts with no stamp and with a server offering kReply.
    void SetUp() override
    {
        ASSERT_TRUE(SettingsStore());
        SettingsStore()->DeleteKey(kUpdateStampKey);
        server_.Answer(ScriptedHttpServer::Response(200, kReply));
    }
    void TearDown() override
    {
        // Nothing may stay open for the next test.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && (qobject_cast<QDialog*>(widget))) widget->close();
        // Closing a dialog may end the check only later, so this waits until it is over.
        EXPECT_TRUE(WaitUntilIdle());
    }

    // A short per-request timeout and a 1 ms pause between attempts keep the failure cases fast,
    // while the 5 s total leaves room for all the retries. The fixed day makes the stamps
    // predictable.
    UpdateCheckSetup Setup(ProgramVersion running = kRunning, QDate today = kToday, QStringList arguments = {"orbisk"})
    {
        UpdateCheckSetup setup;
        setup.host = server_.Host();
        setup.running = running;
        setup.arguments = arguments;
        setup.todayUtc = [today] { return today; };
        setup.limits.timeout = 300ms;
        setup.limits.total = 5s;
        setup.attemptPause = 1ms;
        return setup;
    }

    // An automatic check that ends without showing anything; the number of requests it made.
    int SilentAutomaticCheck(const UpdateCheckSetup& setup)
    {
        const int before = server_.Requests();
        EXPECT_TRUE(StartUpdateCheck(false, nullptr, setup));
        EXPECT_TRUE(WaitUntilIdle());
        return server_.Requests() - before;
    }

    ScriptedHttpServer server_;
    OpenedPages opened_;
};

TEST_F(UpdateCheckTest, OfferShowsTheVersionAndTheChangesUpToTheEmptyLineAsPlainText)
{
    ASSERT_TRUE(StartUpdateCheck(true, nullptr, Setup()));
    UpdateOfferDialog* offer = WaitForWindow<UpdateOfferDialog>();
    ASSERT_TRUE(offer);
    EXPECT_EQ(LabelText(offer, "lblTitle"), "Обнаружена новая версия программы");
    EXPECT_EQ(LabelText(offer, "lblVersion"), "Версия  3.4.5.7");
    EXPECT_EQ(LabelText(offer, "lblChanges"), "●  Faster start\n●  Fixed <b>subtitles</b> & more\n");
    // Plain text shows the markup in the reply literally rather than as bold.
    for (QLabel* label : offer->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(LabelText(offer, "lblSkip"), "пропустить эту версию");
    EXPECT_EQ(offer->findChild<QPushButton*>("btnDownload")->text(), "Перейти на страницу загрузки");
    EXPECT_EQ(offer->findChild<QPushButton*>("btnCancel")->text(), "Отмена");
    // The offer is a fixed 400 by 370, frameless, stays on top, has no parent, is not modal, and
    // is centred on the primary screen's available area.
    EXPECT_EQ(offer->size(), QSize(400, 370));
    EXPECT_TRUE(offer->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(offer->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(offer->parentWidget());
    EXPECT_FALSE(offer->isModal());
    EXPECT_EQ(offer->geometry().center(), QApplication::primaryScreen()->availableGeometry().center());
    EXPECT_TRUE(UpdateCheckRunning());
    EXPECT_FALSE(StartUpdateCheck(true, nullptr, Setup()));  // one check at a time
    // The refused second start sent no request.
    EXPECT_EQ(server_.Requests(), 1);
}

TEST_F(UpdateCheckTest, MenuWindowGoneBeforeTheReplyLeavesTheOfferOnThePrimaryScreen)
{
    // The check is given a parent window that is deleted while the reply is still on its way.
    auto* window = new QWidget;
    ASSERT_TRUE(StartUpdateCheck(true, window, Setup()));
    delete window;  // the reply reaches the GUI thread only once the event loop runs again
    UpdateOfferDialog* offer = WaitForWindow<UpdateOfferDialog>();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->geometry().center(), QApplication::primaryScreen()->availableGeometry().center());
}

// One way of closing the offer, with the state of the skip box and whether the download page must
// open.
struct Closing {
    const char* name;
    const char* button;  // null: the Escape key
    bool skip;
    bool opensDownloadPage;
    friend void PrintTo(const Closing& c, std::ostream* out) { *out << c.name; }
};

class OfferClosing : public UpdateCheckTest, public testing::WithParamInterface<Closing> {};

TEST_P(OfferClosing, WritesTheStampAndOpensThePageOnlyForDownload)
{
    const Closing& c = GetParam();
    ASSERT_TRUE(StartUpdateCheck(true, nullptr, Setup()));
    UpdateOfferDialog* offer = WaitForWindow<UpdateOfferDialog>();
    ASSERT_TRUE(offer);
    // The checkbox is set before closing, so the stamp reflects it.
    offer->findChild<QCheckBox*>("chkSkip")->setChecked(c.skip);
    if (c.button) {
        auto* button = offer->findChild<QAbstractButton*>(c.button);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        QTest::keyClick(offer, Qt::Key_Escape);
    }
    ASSERT_TRUE(WaitUntilIdle());
    // Skipping stores the running version; any other closing stores kToday's date stamp.
    EXPECT_EQ(Stamp(), c.skip ? "3.4.5.6" : "49164");
    EXPECT_EQ(SettingsStore()->TypeOf(kUpdateStampKey, kUpdateStampValue), ValueType::ExpandString);
    // Only the download button opens a page, and it opens exactly the download page.
    EXPECT_EQ(opened_.pages, c.opensDownloadPage ? QList<QUrl>{VendorPageUrl(VendorPage::Download)} : QList<QUrl>{});
}

// Each case is named after its name field in the test output.
INSTANTIATE_TEST_SUITE_P(Buttons, OfferClosing,
                         testing::Values(Closing{"Download", "btnDownload", false, true},
                                         Closing{"DownloadSkipping", "btnDownload", true, true},
                                         Closing{"Cancel", "btnCancel", false, false},
                                         Closing{"CancelSkipping", "btnCancel", true, false},
                                         Closing{"Close", "btnClose", false, false},
                                         Closing{"CloseSkipping", "btnClose", true, false},
                                         Closing{"Escape", nullptr, false, false}),
                         [](const testing::TestParamInfo<Closing>& info) { return std::string(info.param.name); });

TEST_F(UpdateCheckTest, ManualCheckOfTheSameVersionSaysNothingNewerAndWritesNoStamp)
{
    // The running version equals the offered one, so the offer is not newer.
    ASSERT_TRUE(StartUpdateCheck(true, nullptr, Setup({3, 4, 5, 7})));
    QMessageBox* box = WaitForWindow<QMessageBox>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Новых версий программы не обнаружено!");
    EXPECT_EQ(box->windowTitle(), " ");
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(UpdateCheckRunning());
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    ASSERT_TRUE(WaitUntilIdle());
    // A manual check that finds nothing newer leaves no stamp.
    EXPECT_FALSE(Stamp());
}

TEST_F(UpdateCheckTest, AutomaticCheckOfTheSameVersionShowsNothingAndWritesNoStamp)
{
    // One request is made and nothing is shown.
    EXPECT_EQ(SilentAutomaticCheck(Setup({3, 4, 5, 7})), 1);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className();
    EXPECT_FALSE(Stamp());
}

TEST_F(UpdateCheckTest, NewerComparesByNumbers)
{
    // As text, 3.10 sorts before 3.9, so an offer here proves the comparison is numeric.
    server_.Answer(ScriptedHttpServer::Response(200, "3.10.0.0\r\n\r\n"));
    ASSERT_TRUE(StartUpdateCheck(false, nullptr, Setup({3, 9, 9, 9})));
    UpdateOfferDialog* offer = WaitForWindow<UpdateOfferDialog>();
    ASSERT_TRUE(offer);
    EXPECT_EQ(LabelText(offer, "lblVersion"), "Версия  3.10.0.0");
}

TEST_F(UpdateCheckTest, ReplyWithoutLineBreaksIsAllVersionAndNoChanges)
{
    server_.Answer(ScriptedHttpServer::Response(200, "3.4.5.7 Faster start, fixed subtitles"));
    ASSERT_TRUE(StartUpdateCheck(true, nullptr, Setup()));
    UpdateOfferDialog* offer = WaitForWindow<UpdateOfferDialog>();
    ASSERT_TRUE(offer);
    EXPECT_EQ(LabelText(offer, "lblVersion"), "Версия  3.4.5.7 Faster start, fixed subtitles");
    EXPECT_EQ(LabelText(offer, "lblChanges"), "");
}

// A reply that makes the manual check fail; an empty response means the server keeps silent.
struct Failure {
    const char* name;
    QByteArray response;  // empty: never answers
    friend void PrintTo(const Failure& f, std::ostream* out) { *out << f.name; }
};

class ManualFailure : public UpdateCheckTest, public testing::WithParamInterface<Failure> {};

TEST_P(ManualFailure, SaysTheCheckFailed)
{
    if (GetParam().response.isEmpty()) server_.AnswerNothing();
    else server_.Answer(GetParam().response);
    ASSERT_TRUE(StartUpdateCheck(true, nullptr, Setup()));
    QMessageBox* box = WaitForWindow<QMessageBox>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Не удалось проверить обновление программы\nПроверьте подключение к сети");
    EXPECT_EQ(box->windowTitle(), "");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    // A manual check asks once, with no retries.
    EXPECT_EQ(server_.Requests(), 1);
    box->close();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_FALSE(Stamp());
}

// Three failures: an error status, no answer within the 300 ms timeout, and a body of 10 << 20 =
// 10485760 bytes.
INSTANTIATE_TEST_SUITE_P(
    Replies, ManualFailure,
    testing::Values(Failure{"NotFound", ScriptedHttpServer::Response(404, kReply)}, Failure{"NeverAnswers", {}},
                    Failure{"TenMegabytes", ScriptedHttpServer::Response(200, QByteArray(10 << 20, 'x'))}),
    [](const testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

TEST_F(UpdateCheckTest, AutomaticCheckTriesFiveTimesThenGivesUpSilently)
{
    server_.Answer(ScriptedHttpServer::Response(404, kReply));
    // The 404 makes every attempt fail; five requests are made and nothing is shown.
    EXPECT_EQ(SilentAutomaticCheck(Setup()), 5);
    for (QWidget* widget : QApplication::topLevelWidgets()) EXPECT_FALSE(widget->isVisible());
}

TEST_F(UpdateCheckTest, AutomaticCheckStopsAtTheFirstReply)
{
    ASSERT_TRUE(StartUpdateCheck(false, nullptr, Setup()));
    ASSERT_TRUE(WaitForWindow<UpdateOfferDialog>());
    // Success on the first attempt ends the retries.
    EXPECT_EQ(server_.Requests(), 1);
}

// Closes the offer that an automatic check shows, with or without "skip this version".
void DismissOffer(bool skip)
{
    UpdateOfferDialog* offer = WaitForWindow<UpdateOfferDialog>();
    ASSERT_TRUE(offer);
    offer->findChild<QCheckBox*>("chkSkip")->setChecked(skip);
    QTest::mouseClick(offer->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntilIdle());
}

TEST_F(UpdateCheckTest, AfterAnOfferTheSameUtcDayAsksNothingAndTheNextDayAsksAgain)
{
    ASSERT_TRUE(StartUpdateCheck(false, nullptr, Setup()));
    // Dismissing without skipping writes the date stamp for kToday.
    DismissOffer(false);
    // The same day makes no request at all.
    EXPECT_EQ(SilentAutomaticCheck(Setup()), 0);
    EXPECT_EQ(SilentAutomaticCheck(Setup({3, 4, 5, 7})), 0);  // a date stamp holds for any version
    ASSERT_TRUE(StartUpdateCheck(false, nullptr, Setup(kRunning, kToday.addDays(1))));
    ASSERT_TRUE(WaitForWindow<UpdateOfferDialog>());
    // The first check and the next day's check; the two same-day checks added none.
    EXPECT_EQ(server_.Requests(), 2);
}

TEST_F(UpdateCheckTest, SkippedVersionAsksNothingUntilTheProgramChanges)
{
    ASSERT_TRUE(StartUpdateCheck(false, nullptr, Setup()));
    DismissOffer(true);
    EXPECT_EQ(Stamp(), "3.4.5.6");
    EXPECT_EQ(SilentAutomaticCheck(Setup()), 0);
    // Thirty days later the version stamp still holds.
    EXPECT_EQ(SilentAutomaticCheck(Setup(kRunning, kToday.addDays(30))), 0);
    EXPECT_EQ(SilentAutomaticCheck(Setup({3, 4, 5, 7})), 1);  // updated: asks, finds nothing newer
    // The manual check ignores the stamp.
    ASSERT_TRUE(StartUpdateCheck(true, nullptr, Setup()));
    ASSERT_TRUE(WaitForWindow<UpdateOfferDialog>());
}

class InstallerRun : public UpdateCheckTest, public testing::WithParamInterface<const char*> {};

// Letter case does not matter, and the word may sit inside a longer argument.
TEST_P(InstallerRun, AnArgumentContainingInstallMakesNoRequest)
{
    EXPECT_EQ(SilentAutomaticCheck(Setup(kRunning, kToday, {"orbisk", "movie.mkv", GetParam()})), 0);
}

INSTANTIATE_TEST_SUITE_P(Arguments, InstallerRun,
                         testing::Values("-INSTALL", "-install", "/Install", "reinstalled.m3u"));

TEST_F(UpdateCheckTest, OtherArgumentsAndTheProgramPathDoNotStopTheCheck)
{
    server_.Answer(ScriptedHttpServer::Response(200, "3.4.5.6\r\n"));
    // The program path in the first argument contains install yet does not count. The reply names
    // the running version, so nothing is shown.
    EXPECT_EQ(SilentAutomaticCheck(Setup(kRunning, kToday, {"/opt/install/orbisk", "-FULLSCREEN", "-TOP20"})), 1);
}

TEST_F(UpdateCheckTest, OfferMovesWhenDraggedByItsTop)
{
    ASSERT_TRUE(StartUpdateCheck(true, nullptr, Setup()));
    UpdateOfferDialog* offer = WaitForWindow<UpdateOfferDialog>();
    ASSERT_TRUE(offer);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(offer));
    const QPoint start = offer->pos();
    QTest::mousePress(offer, Qt::LeftButton, {}, QPoint(200, 45));  // below the band: stays
    QTest::mouseMove(offer, QPoint(260, 95));
    QTest::mouseRelease(offer, Qt::LeftButton, {}, QPoint(260, 95));
    EXPECT_EQ(offer->pos(), start);

    // A press at y 20 lies in the band, so a drag of (30, 25) moves the window by the same amount.
    QTest::mousePress(offer, Qt::LeftButton, {}, QPoint(200, 20));
    QTest::mouseMove(offer, QPoint(230, 45));
    QTest::mouseRelease(offer, Qt::LeftButton, {}, QPoint(230, 45));
    // The move may reach the window only after events are processed, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return offer->pos() == start + QPoint(30, 25); }, 3000))
        << offer->pos().x() << "," << offer->pos().y();
}

TEST_F(UpdateCheckTest, CloseButtonDrawsItsThreeStates)
{
    ASSERT_TRUE(StartUpdateCheck(true, nullptr, Setup()));
    UpdateOfferDialog* offer = WaitForWindow<UpdateOfferDialog>();
    ASSERT_TRUE(offer && QTest::qWaitForWindowExposed(offer));
    auto* close = offer->findChild<QAbstractButton*>("btnClose");
    ASSERT_TRUE(close);
    // The close button sits 10 pixels in from the top and 400 - 389 = 11 from the right edge.
    EXPECT_EQ(close->geometry(), QRect(370, 10, 19, 19));
    QTest::mouseMove(offer, QPoint(100, 200));
    // The pointer is moved away first, so the normal image shows no hover.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !close->underMouse(); }, 2000));
    const QImage normal = close->grab().toImage();
    QTest::mouseMove(close, QPoint(9, 9));
    ASSERT_TRUE(QTest::qWaitFor([&] { return close->underMouse(); }, 2000));
    const QImage hot = close->grab().toImage();
    // The pressed look is forced with setDown rather than a click, since clicking this button
    // closes the offer.
    close->setDown(true);
    const QImage pressed = close->grab().toImage();
    close->setDown(false);
    // The three states must all look different from one another.
    EXPECT_NE(normal, hot);
    EXPECT_NE(hot, pressed);
    EXPECT_NE(normal, pressed);
}

}  // namespace
