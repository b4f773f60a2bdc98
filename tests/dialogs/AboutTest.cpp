// The About window: the picture, the version added once, the vendor's address, closing.
#include "engine/VendorSite.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/translations/Translations.h"
#include "tests/dialogs/WhenShown.h"
#include "tests/support/OpenedPages.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QUrl>

namespace {

// Collects what a driver callback saw while the modal window was up; window is a QPointer so later
// checks can tell whether the window has been deleted.
struct Seen {
    QPointer<TfrmAbout> window;
    int result = -1;
    QString version;
    bool stillOpen = false;
};

// The callback is scheduled before ShowModal because ShowModal blocks until the window closes, so
// drive must close the window or the call never returns.
Seen Show(std::function<void(TfrmAbout*, Seen&)> drive)
{
    Seen seen;
    WhenShown<TfrmAbout>([&seen, drive](TfrmAbout* window) {
        seen.window = window;
        drive(window, seen);
    });
    TfrmAbout::ShowModal(nullptr);
    // The result is read after ShowModal returns, and only while the window still exists;
    // otherwise it stays -1.
    if (seen.window) seen.result = seen.window->result();
    return seen;
}

QString VersionLabel(TfrmAbout* window) { return window->findChild<QLabel*>("lbl_ver")->text(); }

// Sends three deactivate and activate pairs and then a real activation, giving the window repeated
// activations; the test expects the version to appear only once after all of them.
void ActivateSeveralTimes(TfrmAbout* window)
{
    for (int i = 0; i < 3; ++i) {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(window, &deactivate);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(window, &activate);
    }
    window->activateWindow();
}

TEST(FileVersionTest, FourDecimalNumbers)
{
    const struct {
        const char* version;
        const char* expected;
    } cases[] = {
        {"1.0.3.12", "1.0.3.12"}, {"0.1.0", "0.1.0.0"}, {"2", "2.0.0.0"},     {"1.2.3.4.5", "1.2.3.4"},
        {"", "0.0.0.0"},          {"1.x.3", "0.0.0.0"}, {"007.1", "7.1.0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FourPartVersion(c.version), QString(c.expected)) << c.version;
    // The shown file version is the build's version constant in this four-part form.
    EXPECT_EQ(GetFileVersionText(), FourPartVersion(ORBISK_VERSION));
}

class AboutTest : public ::testing::Test {
protected:
    // Each test starts from Russian, so a language left active by an earlier test does not carry
    // over.
    void SetUp() override { SetActiveLanguage(kRussian); }
};

TEST_F(AboutTest, TheVersionIsAddedOnceHoweverOftenTheWindowIsActivated)
{
    const struct {
        int language;
        QString word;
    } cases[] = {{kRussian, "Версия"}, {kEnglish, "Version"}};
    for (const auto& c : cases) {
        SetActiveLanguage(c.language);
        const Seen seen = Show([](TfrmAbout* window, Seen& seen) {
            ActivateSeveralTimes(window);
            seen.version = VersionLabel(window);
            QTest::keyClick(window, Qt::Key_Escape);
        });
        // The label must hold the language's word, one space and the file version exactly once.
        EXPECT_EQ(seen.version, c.word + " " + GetFileVersionText());
        EXPECT_EQ(seen.result, QDialog::Accepted) << "Escape closes with OK";
    }
}

TEST_F(AboutTest, TextsSwitchWithTheLanguage)
{
    SetActiveLanguage(kEnglish);
    Show([](TfrmAbout* window, Seen&) {
        EXPECT_EQ(window->findChild<QLabel*>("lbl2")->text(),
                  QString("Orbisk - a player of video and audio files for Linux that needs no codecs installed."));
        EXPECT_EQ(window->findChild<QLabel*>("lbl_web")->text(), QString::fromStdString(VendorSiteUrl()));
        EXPECT_FALSE(window->findChild<QLabel*>("lbl1")->text().isEmpty());
        window->accept();
    });
    SetActiveLanguage(kRussian);
    Show([](TfrmAbout* window, Seen&) {
        EXPECT_TRUE(window->findChild<QLabel*>("lbl2")->text().startsWith("Программа \"Orbisk\""));
        window->accept();
    });
}

// The picture and the window share the same 460 by 331 size, the picture label fills the whole
// window rect, and the address label sits on top of it at a fixed place.
TEST_F(AboutTest, ThePictureCoversTheWholeWindow)
{
    Show([](TfrmAbout* window, Seen&) {
        EXPECT_EQ(window->size(), QSize(460, 331));
        auto* picture = window->findChild<QLabel*>("Image1");
        ASSERT_TRUE(picture);
        const QPixmap pixmap = picture->pixmap();
        EXPECT_EQ(pixmap.size(), QSize(460, 331));
        EXPECT_EQ(picture->geometry(), window->rect());
        EXPECT_EQ(window->findChild<QLabel*>("lbl_web")->geometry(), QRect(16, 264, 428, 13));
        window->accept();
    });
}

TEST_F(AboutTest, TheAddressOpensInTheBrowserAndAClickElsewhereCloses)
{
    // browser collects every page the window asks to open, so the test can count and compare them.
    OpenedPages browser;
    const Seen seen = Show([](TfrmAbout* window, Seen& seen) {
        QTest::mouseClick(window->findChild<QLabel*>("lbl_web"), Qt::LeftButton);
        // Recorded between the two clicks: clicking the address must not close the window, while
        // the click on lbl2 afterwards does.
        seen.stillOpen = window->isVisible();
        QTest::mouseClick(window->findChild<QLabel*>("lbl2"), Qt::LeftButton);
    });
    EXPECT_TRUE(seen.stillOpen);
    ASSERT_EQ(browser.pages.size(), 1);
    EXPECT_EQ(browser.pages[0], QUrl(QString::fromStdString(VendorSiteUrl())));
    EXPECT_EQ(seen.result, QDialog::Accepted);
}

TEST_F(AboutTest, ClicksOnThePictureAndLabelsClose)
{
    // Every label except the address, and the picture itself, closes the window as accepted when
    // clicked.
    for (const char* name : {"Image1", "lbl1", "lbl_ver", "lbl2"}) {
        const Seen seen = Show(
            [name](TfrmAbout* window, Seen&) { QTest::mouseClick(window->findChild<QLabel*>(name), Qt::LeftButton); });
        EXPECT_EQ(seen.result, QDialog::Accepted) << name;
    }
}

TEST_F(AboutTest, EachShowingMakesANewWindowAndFreesThePrevious)
{
    const Seen first = Show([](TfrmAbout* window, Seen&) { window->accept(); });
    ASSERT_TRUE(first.window);
    const Seen second = Show([](TfrmAbout* window, Seen&) { window->accept(); });
    EXPECT_TRUE(second.window);
    // QPointer turns null once its object is deleted, so a null first.window after the second
    // showing proves that each ShowModal builds a fresh window and deletes the previous one.
    EXPECT_FALSE(first.window) << "the previous window is freed";
}

}  // namespace
