// Stop and seek must return while streaming threads are blocked downstream.
#include "TestGraph.h"
#include "TestRenderer.h"
#include "TestSource.h"

namespace {

struct Blockage {
    const char* name;
    TestSourceConfig source;
    TestRendererOptions renderer;
};

void PrintTo(const Blockage& blockage, std::ostream* out) { *out << blockage.name; }

class FilterGraphStop : public ::testing::TestWithParam<Blockage> {};

TEST_P(FilterGraphStop, StopAndSeekReturnWhileTheSourceIsBlocked)
{
    TestGraph g;
    auto source = MakeCom<TestSource>(GetParam().source);
    auto renderer = MakeCom<TestRenderer>("renderer", nullptr, GetParam().renderer);
    g.Add(source.Get(), "source");
    g.Add(renderer.Get(), "renderer");
    g.Connect(source.Get(), "Out", renderer.Get());
    ASSERT_EQ(g.control->Run(), S_OK);

    // Wait until the source's thread is stuck: it stops delivering.
    int delivered = -1;
    ASSERT_TRUE(Eventually([&] {
        const int now = source->Pin(0)->Delivered();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return std::exchange(delivered, source->Pin(0)->Delivered()) == now && now > 0;
    }));

    if (!GetParam().renderer.keepSamples) {
        ASSERT_EQ(g.Seek(2 * kUnitsPerSecond), S_OK);
    }
    ASSERT_EQ(g.control->Stop(), S_OK);
    FILTER_STATE state;
    EXPECT_EQ(g.control->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Stopped);
    const int atStop = source->Pin(0)->Delivered();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(source->Pin(0)->Delivered(), atStop) << "the streaming thread has ended";
}

INSTANTIATE_TEST_SUITE_P(Blockages, FilterGraphStop,
                         ::testing::Values(
                             // The renderer never gives buffers back: the source waits for a free one.
                             Blockage{"FullQueue", TestSourceConfig{.buffers = 2},
                                      TestRendererOptions{.clock = nullptr, .keepSamples = true}},
                             // The first sample is due in an hour: the source waits in the renderer's Receive.
                             Blockage{"SlowRenderer", TestSourceConfig{.timeOffset = 3600 * kUnitsPerSecond},
                                      TestRendererOptions{}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
