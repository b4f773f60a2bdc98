// The error window: OK closes it at once, its timer closes it with Cancel after five seconds.
#include "ui/dialogs/formError.h"
#include "ui/translations/Translations.h"
#include "tests/dialogs/WhenShown.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Snapshot of the window taken when it first appears, before inspect can change it, together with
// how long the modal call lasted and its result.
struct Closed {
    QPointer<TEForm> window;
    int result = -1;
    qint64 milliseconds = 0;
    QString caption;
    QString label;
    QString button;
    int timerInterval = 0;
    bool timerActive = false;
};

// Shows the window; inspect runs while it is shown and may close it.
Closed Show(std::function<void(TEForm*)> inspect)
{
    Closed closed;
    WhenShown<TEForm>([&closed, inspect](TEForm* window) {
        closed.window = window;
        closed.caption = window->windowTitle();
        // Each child is looked up by name and skipped when it is missing, so its field keeps the
        // default and the test's expectation fails on that value instead of crashing.
        if (auto* label = window->findChild<QLabel*>("lbls")) closed.label = label->text();
        if (auto* button = window->findChild<QPushButton*>("btn_ok")) closed.button = button->text();
        if (auto* timer = window->findChild<QTimer*>("tmr1")) {
            closed.timerInterval = timer->interval();
            closed.timerActive = timer->isActive();
        }
        inspect(window);
    });
    // The clock wraps only ShowModal, so milliseconds measures how long the window stayed open.
    QElapsedTimer clock;
    clock.start();
    TEForm::ShowModal(nullptr);
    closed.milliseconds = clock.elapsed();
    if (closed.window) closed.result = closed.window->result();
    return closed;
}

class ErrorFormTest : public ::testing::Test {
protected:
    void SetUp() override { SetActiveLanguage(kRussian); }
};

TEST_F(ErrorFormTest, OkClosesAtOnceWithOk)
{
    const Closed closed =
        Show([](TEForm* window) { QTest::mouseClick(window->findChild<QPushButton*>("btn_ok"), Qt::LeftButton); });
    ASSERT_TRUE(closed.window);
    EXPECT_EQ(closed.result, QDialog::Accepted);
    EXPECT_EQ(closed.timerInterval, 5000);
    EXPECT_TRUE(closed.timerActive);
    // Well under the 5000 ms interval, which shows that OK did not wait for the timer.
    EXPECT_LT(closed.milliseconds, 4000);
    // Closing with OK must also stop the timer.
    EXPECT_FALSE(closed.window->findChild<QTimer*>("tmr1")->isActive());
}

TEST_F(ErrorFormTest, ClosesItselfWithCancelAfterFiveSeconds)
{
    const Closed closed = Show([](TEForm*) {});
    ASSERT_TRUE(closed.window);
    EXPECT_EQ(closed.result, QDialog::Rejected);
    // A 100 ms margin below five seconds allows for timer granularity.
    EXPECT_GE(closed.milliseconds, 4900);
    EXPECT_LT(closed.milliseconds, 30000);  // a busy machine may be slow, never early
    EXPECT_FALSE(closed.window->findChild<QTimer*>("tmr1")->isActive());
}

TEST_F(ErrorFormTest, TheTimerClosesWithCancelAndIsOneWindowReused)
{
    // A short interval stands in for the five seconds.
    const Closed first = Show([](TEForm* window) { window->findChild<QTimer*>("tmr1")->setInterval(50); });
    EXPECT_EQ(first.result, QDialog::Rejected);
    // The window is reused, so the interval is set back here; otherwise the next showing would
    // close after 50 ms.
    first.window->findChild<QTimer*>("tmr1")->setInterval(5000);

    const Closed second = Show([](TEForm* window) { window->accept(); });
    // The same pointer on both showings means ShowModal keeps one window, and timerActive shows
    // the timer is started again on each showing.
    EXPECT_EQ(second.window, first.window);
    EXPECT_EQ(second.result, QDialog::Accepted);
    EXPECT_TRUE(second.timerActive);
}

TEST_F(ErrorFormTest, TextsInBothLanguages)
{
    auto closeAtOnce = [](TEForm* window) { window->accept(); };
    const Closed russian = Show(closeAtOnce);
    EXPECT_EQ(russian.caption, QString("Ошибка"));
    EXPECT_EQ(russian.label, QString("Возможно файл, который вы хотите открыть,  поврежден или недоступен."));
    EXPECT_EQ(russian.button, QString("OK"));

    SetActiveLanguage(kEnglish);
    const Closed english = Show(closeAtOnce);
    EXPECT_EQ(english.caption, QString("Error"));
    EXPECT_EQ(english.label, QString("The file you want to open may be damaged or unavailable."));
    EXPECT_EQ(english.button, QString("OK"));
    // Only the English showing checks the window size.
    EXPECT_EQ(english.window->size(), QSize(211, 111));
}

}  // namespace
