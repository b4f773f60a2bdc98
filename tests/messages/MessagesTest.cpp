/*
 * Checks that messages posted to a MessageTarget, from its own thread or another one, wait in a
 * queue until the Qt event loop runs. They then reach the target's callback in the order they were
 * posted, on the thread that pumps the loop. A target that has been destroyed drops the messages
 * still queued for it and refuses new ones. main creates the QCoreApplication first, because
 * delivery only happens inside processEvents.
 */
#include "platform/messages/Messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>
#include <tuple>
#include <vector>

namespace {

using Message = std::tuple<uint32_t, WPARAM, LPARAM, std::thread::id>;

TEST(Messages, ArriveInOrderOnTheTargetsThreadFromAnyThread)
{
    std::vector<Message> received;
    MessageTarget target(
        [&](uint32_t m, WPARAM w, LPARAM l) { received.emplace_back(m, w, l, std::this_thread::get_id()); });
    // Posting from the test thread before starting the other thread gives the order check below a
    // known first entry.
    EXPECT_TRUE(PostMessage(target.Handle(), 0x0813, 2, 0));
    std::thread other([&] { EXPECT_TRUE(PostMessage(target.Handle(), 0x0814, 1920, 1080)); });
    other.join();
    EXPECT_TRUE(received.empty());  // nothing is delivered before the loop runs
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], Message(0x0813, 2, 0, std::this_thread::get_id()));
    EXPECT_EQ(received[1], Message(0x0814, 1920, 1080, std::this_thread::get_id()));
}

TEST(Messages, AreNotDeliveredToATargetThatIsGone)
{
    int delivered = 0;
    HWND handle = 0;
    {
        MessageTarget target([&](uint32_t, WPARAM, LPARAM) { ++delivered; });
        handle = target.Handle();
        EXPECT_TRUE(PostMessage(handle, 1, 0, 0));  // queued, then dropped with its target
    }
    // Once the target's scope has ended, its old handle no longer accepts posts, and neither does
    // a null handle.
    EXPECT_FALSE(PostMessage(handle, 1, 0, 0));
    EXPECT_FALSE(PostMessage(0, 1, 0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
