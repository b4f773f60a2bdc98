// The A-B loop's steps and its return to A, with a position the test moves itself.
#include "ui/main/AbLoop.h"

#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// The harness stands in for the player: `position` is the playhead, with no value meaning nothing
// plays, and each seek is recorded and moves the playhead there, as a real seek would.
struct LoopHarness {
    std::optional<int32_t> position = 0;
    std::vector<int32_t> seeks;
    // The lambdas capture `this`, so a copied harness's loop would still read and seek the
    // original's fields.
    AbLoop loop{[this] { return position; },
                [this](int32_t ms) {
                    seeks.push_back(ms);
                    position = ms;
                }};
};

TEST(AbLoopTest, MarksSetAThenBThenClearAndBBeforeASwaps)
{
    LoopHarness h;
    h.position = 5000;
    EXPECT_EQ(h.loop.Mark(), AbLoop::State::AOnly);
    EXPECT_EQ(h.loop.Mark(), AbLoop::State::AOnly) << "B on A would be an empty loop";
    h.position = 2000;
    EXPECT_EQ(h.loop.Mark(), AbLoop::State::Looping);
    EXPECT_EQ(h.loop.A(), 2000);
    EXPECT_EQ(h.loop.B(), 5000);
    EXPECT_EQ(h.loop.Mark(), AbLoop::State::Off);
    EXPECT_FALSE(h.loop.A());
    h.position.reset();  // nothing plays: no mark
    EXPECT_EQ(h.loop.Mark(), AbLoop::State::Off);
}

TEST(AbLoopTest, PlaybackReachingBGoesBackToAUntilCleared)
{
    LoopHarness h;
    h.position = 1000;
    h.loop.Mark();
    h.position = 3000;
    h.loop.Mark();
    // qWaitFor runs the event loop, so a seek made from a timer can land; the playhead stands at B
    // (3000), which sends it back to A (1000).
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.seeks.empty(); }, 5000));
    EXPECT_EQ(h.seeks, std::vector<int32_t>{1000});

    h.position = 2999;  // inside the loop: no seek
    QTest::qWait(100);
    EXPECT_EQ(h.seeks.size(), 1u);

    // After Clear even 4000, past the old B, must bring no seek.
    h.loop.Clear();
    h.position = 4000;
    QTest::qWait(100);
    EXPECT_EQ(h.seeks.size(), 1u) << "a cleared loop seeks no more";
}

}  // namespace
