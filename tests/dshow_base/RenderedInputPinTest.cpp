/*
 * Checks when a rendered input pin reports EC_COMPLETE to its graph. A minimal Sink filter with
 * one AnyTypePin is connected to a TestSource, joined to an EventGraph, and driven through a
 * sequence of state changes, end-of-stream calls and flushes. The recorded events are then
 * compared with the expected number of EC_COMPLETE codes.
 */
#include "platform/dshow/base/RenderedInputPin.h"

#include "tests/dshow_base/EventGraph.h"
#include "tests/dshow_base/TestFilters.h"

#include <gtest/gtest.h>

namespace {
class AnyTypePin final : public TBCRenderedInputPin {
public:
    using TBCRenderedInputPin::TBCRenderedInputPin;
    // Accepting every type lets the source's default types connect.
    HRESULT CheckMediaType(const AM_MEDIA_TYPE*) override { return S_OK; }
};

class Sink final : public TBCBaseFilter {
public:
    Sink() : TBCBaseFilter(kTestClsid, "sink"), pin_(this, "SubIn") {}
    int GetPinCount() override { return 1; }
    // Only index 0 exists; any other index gets null.
    TBCBasePin* GetPin(int index) override { return index == 0 ? &pin_ : nullptr; }
    AnyTypePin* Input() { return &pin_; }

private:
    AnyTypePin pin_;
};

enum class Step { Pause, Run, Stop, EndOfStream, Flush };

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    size_t completions;
};

class RenderedInputPin : public testing::TestWithParam<Sequence> {};
}  // namespace

TEST_P(RenderedInputPin, ReportsEndOfStreamOncePerRun)
{
    ComPtr<EventGraph> graph = MakeCom<EventGraph>();
    ComPtr<TestSource> source = MakeCom<TestSource>();
    ComPtr<Sink> sink = MakeCom<Sink>();
    Unplug unplug({source->Output()});
    ASSERT_EQ(source->Output()->Connect(sink->Input(), nullptr), S_OK);
    graph->AddFilter(sink.Get(), "sink");

    for (const Step step : GetParam().steps) {
        switch (step) {
        case Step::Pause: ASSERT_EQ(sink->Pause(), S_OK); break;
        case Step::Run: ASSERT_EQ(sink->Run(0), S_OK); break;
        case Step::Stop: ASSERT_EQ(sink->Stop(), S_OK); break;
        // The result is ignored, since an end of stream while stopped is part of what is tested.
        case Step::EndOfStream: sink->Input()->EndOfStream(); break;
        case Step::Flush:
            ASSERT_EQ(sink->Input()->BeginFlush(), S_OK);
            ASSERT_EQ(sink->Input()->EndFlush(), S_OK);
            break;
        }
    }
    // Events with no count returns at once, so each EC_COMPLETE must already be posted when the
    // step that causes it returns.
    EXPECT_EQ(graph->Events().size(), GetParam().completions);
    EXPECT_EQ(graph->Events(), std::vector<int32_t>(GetParam().completions, EC_COMPLETE));
    sink->Stop();
    // The sink is stopped and leaves the graph while both are still alive.
    graph->RemoveFilter(sink.Get());
}

// A second end of stream in one run adds nothing; an end while paused is reported on Run; each new
// run reports it again; a flush clears it until a new end arrives; an end while stopped is
// forgotten, and Stop discards one received while paused.
INSTANTIATE_TEST_SUITE_P(
    Sequences, RenderedInputPin,
    testing::Values(
        Sequence{"RunningOnce", {Step::Run, Step::EndOfStream, Step::EndOfStream}, 1},
        Sequence{"PausedThenRun", {Step::Pause, Step::EndOfStream, Step::Run}, 1},
        Sequence{"EachRunReportsAgain", {Step::Run, Step::EndOfStream, Step::Pause, Step::Run}, 2},
        Sequence{"FlushClearsTheEnd", {Step::Run, Step::EndOfStream, Step::Flush, Step::Pause, Step::Run}, 1},
        Sequence{"AfterAFlushANewEnd", {Step::Run, Step::EndOfStream, Step::Flush, Step::EndOfStream}, 2},
        Sequence{"StoppedIgnoresIt", {Step::EndOfStream, Step::Run}, 0},
        Sequence{"StopClearsTheEnd", {Step::Pause, Step::EndOfStream, Step::Stop, Step::Run}, 0}),
    [](const testing::TestParamInfo<Sequence>& info) { return info.param.name; });
