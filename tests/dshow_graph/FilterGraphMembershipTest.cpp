// Filters joining and leaving, connections, the clock.
#include "TestGraph.h"
#include "TestRenderer.h"
#include "TestSource.h"

#include "platform/dshow/graph/SystemClock.h"

namespace {

// Returns pGraph from the filter info, which is empty when the filter belongs to no graph.
ComPtr<IFilterGraph> GraphOf(IBaseFilter* filter)
{
    FILTER_INFO info;
    filter->QueryFilterInfo(&info);
    return info.pGraph;
}

// Empty when no clock is set on the filter.
ComPtr<IReferenceClock> ClockOf(IBaseFilter* filter)
{
    ComPtr<IReferenceClock> clock;
    filter->GetSyncSource(clock.Put());
    return clock;
}

TEST(FilterGraphMembership, FiltersJoinUnderUniqueNames)
{
    TestGraph g;
    auto source = MakeCom<TestSource>(TestSourceConfig{});
    auto renderer = MakeCom<TestRenderer>("renderer");
    g.Add(source.Get(), "LAV source");
    // A second filter under a name already in use is refused, and the renderer then joins under
    // another name.
    EXPECT_EQ(g.graph->AddFilter(renderer.Get(), "LAV source"), VFW_E_DUPLICATE_NAME);
    g.Add(renderer.Get(), "Z2E2 render");

    FILTER_INFO info;
    ASSERT_EQ(source->QueryFilterInfo(&info), S_OK);
    EXPECT_EQ(info.achName, "LAV source");
    EXPECT_EQ(info.pGraph.Get(), g.graph.As<IFilterGraph>().Get());
    ComPtr<IBaseFilter> found;
    ASSERT_EQ(g.graph->FindFilterByName("Z2E2 render", found.Put()), S_OK);
    EXPECT_EQ(found.Get(), static_cast<IBaseFilter*>(renderer.Get()));
    // An unknown name gives VFW_E_NOT_FOUND.
    EXPECT_EQ(g.graph->FindFilterByName("DSP", found.Put()), VFW_E_NOT_FOUND);
    std::vector<ComPtr<IBaseFilter>> filters;
    ASSERT_EQ(g.graph->EnumFilters(&filters), S_OK);
    EXPECT_EQ(filters.size(), 2u);
}

TEST(FilterGraphMembership, ConnectNeedsBothFiltersInTheGraph)
{
    TestGraph g;
    auto source = MakeCom<TestSource>(TestSourceConfig{});
    auto renderer = MakeCom<TestRenderer>("renderer");
    g.Add(source.Get(), "source");
    // The renderer is not in the graph yet, so connecting to it is refused.
    EXPECT_EQ(g.graph->Connect(PinOf(source.Get(), "Out").Get(), PinOf(renderer.Get(), "In").Get()),
              VFW_E_NOT_IN_GRAPH);
    g.Add(renderer.Get(), "renderer");
    // The input pin is given as the first argument, so the direction is refused.
    EXPECT_EQ(g.graph->Connect(PinOf(renderer.Get(), "In").Get(), PinOf(source.Get(), "Out").Get()),
              VFW_E_INVALID_DIRECTION);
    g.Connect(source.Get(), "Out", renderer.Get());
    EXPECT_TRUE(IsConnected(renderer.Get(), "In"));

    // Reconnecting from the input side leaves both pins connected.
    EXPECT_EQ(g.graph->Reconnect(PinOf(renderer.Get(), "In").Get()), S_OK);
    EXPECT_TRUE(IsConnected(source.Get(), "Out"));
    EXPECT_EQ(g.graph->Disconnect(PinOf(renderer.Get(), "In").Get()), S_OK);
    EXPECT_FALSE(IsConnected(renderer.Get(), "In"));
}

TEST(FilterGraphMembership, RemoveFilterStopsDisconnectsAndReleasesIt)
{
    TestGraph g;
    auto source = MakeCom<TestSource>(TestSourceConfig{});
    auto renderer = MakeCom<TestRenderer>("renderer");
    g.Add(source.Get(), "source");
    g.Add(renderer.Get(), "renderer");
    g.Connect(source.Get(), "Out", renderer.Get());
    // The filters are paused before removal so that RemoveFilter has to stop the graph itself.
    ASSERT_TRUE(SUCCEEDED(g.control->Pause()));

    ASSERT_EQ(g.graph->RemoveFilter(renderer.Get()), S_OK);
    FILTER_STATE state;
    g.control->GetState(0, &state);
    EXPECT_EQ(state, State_Stopped) << "pins disconnect only while stopped";
    EXPECT_TRUE(renderer->IsStopped());
    EXPECT_FALSE(IsConnected(renderer.Get(), "In"));
    EXPECT_FALSE(IsConnected(source.Get(), "Out"));
    // The removed renderer no longer points to the graph, and a second removal finds nothing.
    EXPECT_FALSE(GraphOf(renderer.Get()));
    EXPECT_EQ(g.graph->RemoveFilter(renderer.Get()), VFW_E_NOT_FOUND);
    std::vector<ComPtr<IBaseFilter>> filters;
    g.graph->EnumFilters(&filters);
    EXPECT_EQ(filters.size(), 1u);
}

TEST(FilterGraphMembership, DefaultClockIsTheConnectedClockFilterElseTheSystemClock)
{
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "unconnected");
        TestGraph g;
        // Attach takes over the reference of the newly created clock.
        auto ownClock = ComPtr<IReferenceClock>::Attach(new SystemClock());
        auto source = MakeCom<TestSource>(TestSourceConfig{});
        // The renderer offers its own clock, just as an audio renderer would.
        auto renderer = MakeCom<TestRenderer>("renderer", nullptr, TestRendererOptions{.clock = ownClock});
        g.Add(source.Get(), "source");
        g.Add(renderer.Get(), "renderer");
        if (connected) g.Connect(source.Get(), "Out", renderer.Get());
        ASSERT_EQ(g.graph->SetDefaultSyncSource(), S_OK);
        // Every filter gets the same clock; it is the renderer's clock only when the renderer is
        // connected, otherwise another clock is chosen.
        const ComPtr<IReferenceClock> chosen = ClockOf(source.Get());
        ASSERT_TRUE(chosen);
        EXPECT_EQ(ClockOf(renderer.Get()), chosen);
        EXPECT_EQ(chosen == ownClock, connected);
    }
}

TEST(FilterGraphMembership, FiltersOutliveTheGraphAndJoinTheNext)
{
    auto source = MakeCom<TestSource>(TestSourceConfig{});
    auto ownClock = ComPtr<IReferenceClock>::Attach(new SystemClock());
    auto renderer = MakeCom<TestRenderer>("renderer", nullptr, TestRendererOptions{.clock = ownClock});
    {
        TestGraph g;
        g.Add(source.Get(), "source");
        g.Add(renderer.Get(), "renderer");
        g.Connect(source.Get(), "Out", renderer.Get());
        ASSERT_EQ(g.graph->SetDefaultSyncSource(), S_OK);
        ASSERT_EQ(g.control->Run(), S_OK);
        // Waiting for a first sample makes sure the filters were streaming before the graph went
        // away.
        ASSERT_TRUE(renderer->WaitForFirstSamples(1, kPatience));
    }
    // Destroying the graph stopped both filters, disconnected them and cleared their graph and
    // clock.
    EXPECT_TRUE(renderer->IsStopped());
    EXPECT_TRUE(source->IsStopped());
    EXPECT_FALSE(GraphOf(renderer.Get()));
    EXPECT_FALSE(IsConnected(renderer.Get(), "In"));
    EXPECT_FALSE(ClockOf(renderer.Get()));

    TestGraph next;
    // The same filter then joins a new graph.
    next.Add(renderer.Get(), "renderer");
    EXPECT_EQ(GraphOf(renderer.Get()).Get(), next.graph.As<IFilterGraph>().Get());
}

}  // namespace
