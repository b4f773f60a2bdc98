#pragma once
// A test source connected to a recording renderer that runs on a manual clock inside a graph
// that records events. Samples are pushed from background threads, as a streaming thread would.
#include "tests/dshow_base/EventGraph.h"
#include "tests/dshow_base/ManualClock.h"
#include "tests/dshow_base/TestFilters.h"

#include <gtest/gtest.h>

#include <future>

class RendererFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ConnectTo(source->Output(), renderer.Get()), S_OK);
        ASSERT_EQ(renderer->SetSyncSource(clock.Get()), S_OK);
        ASSERT_EQ(graph->AddFilter(renderer.Get(), "renderer"), S_OK);
    }

    // Stopping releases every blocked push before the futures are destroyed.
    void TearDown() override
    {
        StopAll();
        graph->RemoveFilter(renderer.Get());
        source->Output()->Disconnect();
        renderer->InputPin()->Disconnect();
    }

    // Downstream first, as the graph does.
    void PauseAll()
    {
        ASSERT_EQ(renderer->Pause(), S_OK);
        ASSERT_EQ(source->Pause(), S_OK);
    }
    void RunAll(REFERENCE_TIME start)
    {
        ASSERT_EQ(renderer->Run(start), S_OK);
        ASSERT_EQ(source->Run(start), S_OK);
    }
    void StopAll()
    {
        renderer->Stop();
        source->Stop();
    }

    std::shared_future<HRESULT> Push(SampleSpec sampleSpec)
    {
        pushes_.push_back(
            std::async(std::launch::async, [this, sampleSpec] { return source->Push(sampleSpec); }).share());
        return pushes_.back();
    }

    static bool Blocked(const std::shared_future<HRESULT>& push)
    {
        return push.wait_for(kGrace) == std::future_status::timeout;
    }
    static HRESULT Finished(const std::shared_future<HRESULT>& push)
    {
        if (push.wait_for(kPatience) != std::future_status::ready) return E_ABORT;
        return push.get();
    }

    FILTER_STATE StateAfter(uint32_t timeoutMs, HRESULT* result)
    {
        FILTER_STATE state = State_Stopped;
        *result = renderer->GetState(timeoutMs, &state);
        return state;
    }

    ComPtr<ManualClock> clock = MakeCom<ManualClock>();
    ComPtr<EventGraph> graph = MakeCom<EventGraph>();
    ComPtr<TestSource> source = MakeCom<TestSource>();
    ComPtr<RecordingRenderer> renderer = MakeCom<RecordingRenderer>();

private:
    std::vector<std::shared_future<HRESULT>> pushes_;  // last: destroyed before the filters
};
