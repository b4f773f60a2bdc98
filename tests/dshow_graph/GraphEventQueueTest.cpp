/*
 * Checks GraphEventQueue: Pop hands events out in push order with both parameters, gives E_ABORT
 * when nothing arrives within the timeout, and wakes when another thread pushes. WaitForCompletion
 * counts only ending events pushed since ForgetCompletion, and each Push posts the message set by
 * SetNotifyTarget until the target is cleared.
 */
#include "platform/dshow/graph/GraphEventQueue.h"

#include "platform/dshow/Types.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(GraphEventQueue, EmptyQueueWithZeroTimeoutAbortsAtOnce)
{
    GraphEventQueue queue;
    int32_t code;
    intptr_t p1, p2;
    EXPECT_EQ(queue.Pop(&code, &p1, &p2, 0), E_ABORT);
}

TEST(GraphEventQueue, EventsComeOutInOrder)
{
    GraphEventQueue queue;
    queue.Push(EC_VIDEO_SIZE_CHANGED, 1, 2);
    queue.Push(EC_COMPLETE, 3, 4);
    int32_t code;
    intptr_t p1, p2;
    ASSERT_EQ(queue.Pop(&code, &p1, &p2, 0), S_OK);
    EXPECT_EQ(std::tuple(code, p1, p2), std::tuple(EC_VIDEO_SIZE_CHANGED, intptr_t(1), intptr_t(2)));
    ASSERT_EQ(queue.Pop(&code, &p1, &p2, 0), S_OK);
    EXPECT_EQ(std::tuple(code, p1, p2), std::tuple(EC_COMPLETE, intptr_t(3), intptr_t(4)));
    EXPECT_EQ(queue.Pop(&code, &p1, &p2, 0), E_ABORT);
}

TEST(GraphEventQueue, PopWaitsForAnEventFromAnotherThread)
{
    GraphEventQueue queue;
    std::thread producer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        queue.Push(EC_USERABORT, 0, 0);
    });
    int32_t code = 0;
    intptr_t p1, p2;
    EXPECT_EQ(queue.Pop(&code, &p1, &p2, 5000), S_OK);
    EXPECT_EQ(code, EC_USERABORT);
    producer.join();
}

TEST(GraphEventQueue, WaitForCompletionSeesOnlyEndingEventsSinceForget)
{
    GraphEventQueue queue;
    int32_t code;
    queue.Push(EC_COMPLETE, 0, 0);
    queue.ForgetCompletion();
    queue.Push(EC_VIDEO_SIZE_CHANGED, 0, 0);
    // The EC_COMPLETE came before ForgetCompletion and EC_VIDEO_SIZE_CHANGED is not an ending
    // event, so nothing completes within 10 ms.
    EXPECT_EQ(queue.WaitForCompletion(10, &code), E_ABORT);
    queue.Push(EC_ERRORABORT, 0, 0);
    // EC_ERRORABORT counts as an ending event and comes back as the code.
    EXPECT_EQ(queue.WaitForCompletion(0, &code), S_OK);
    EXPECT_EQ(code, EC_ERRORABORT);
}

TEST(GraphEventQueue, EachEventPostsTheNotifyMessage)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // The notify messages are received through the Qt event loop, which needs an application
    // object.
    QCoreApplication app(argc, argv);
    GraphEventQueue queue;
    std::vector<std::tuple<uint32_t, WPARAM, LPARAM>> received;
    MessageTarget target([&](uint32_t m, WPARAM w, LPARAM l) { received.emplace_back(m, w, l); });
    queue.SetNotifyTarget(target.Handle(), 0x8001, 77);
    std::thread([&] {
        queue.Push(EC_COMPLETE, 0, 0);
        queue.Push(EC_PAUSED, 0, 0);
    }).join();
    QElapsedTimer timer;
    timer.start();
    while (received.size() < 2 && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], std::tuple(uint32_t(0x8001), WPARAM(0), LPARAM(77)));

    queue.SetNotifyTarget(0, 0, 0);
    queue.Push(EC_COMPLETE, 0, 0);
    // One pass of the event loop would deliver a message had one been posted.
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 2u) << "no target, no message";
}

}  // namespace
