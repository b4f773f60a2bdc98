/*
 * Wraps a new filter graph together with the control, seeking and event interfaces queried from
 * it, and offers helpers to add and connect filters, seek, read the position and drain events. Add
 * and Connect fail the current test through gtest assertions, and Eventually polls a condition
 * until a deadline.
 */
#pragma once
// A graph manager with its control interfaces, and helpers to fill it.
#include "platform/dshow/GraphInterfaces.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

inline constexpr REFERENCE_TIME kMs = kUnitsPerMillisecond;
inline constexpr std::chrono::milliseconds kPatience{5000};

struct TestGraph {
    TestGraph()
    {
        CreateFilterGraph(graph.Put());
        control = graph.As<IMediaControl>();
        seeking = graph.As<IMediaSeeking>();
        events = graph.As<IMediaEventEx>();
        sink = graph.As<IMediaEventSink>();
    }

    // A failed ASSERT returns only from this helper; the calling test goes on, with the failure
    // recorded.
    void Add(IBaseFilter* filter, const std::string& name) { ASSERT_EQ(graph->AddFilter(filter, name), S_OK); }

    // Input pins default to the id "In".
    void Connect(IBaseFilter* from, const std::string& outId, IBaseFilter* to, const std::string& inId = "In")
    {
        ComPtr<IPin> out, in;
        ASSERT_EQ(from->FindPin(outId, out.Put()), S_OK);
        ASSERT_EQ(to->FindPin(inId, in.Put()), S_OK);
        ASSERT_EQ(graph->Connect(out.Get(), in.Get()), S_OK);
    }

    REFERENCE_TIME Position()
    {
        // Stays -1 if GetCurrentPosition does not write it.
        int64_t position = -1;
        EXPECT_EQ(seeking->GetCurrentPosition(&position), S_OK);
        return position;
    }

    HRESULT Seek(REFERENCE_TIME target, uint32_t extraFlags = 0)
    {
        int64_t current = target;
        // Absolute seek of the current position; the stop position is left as it is.
        return seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning | extraFlags, nullptr,
                                     AM_SEEKING_NoPositioning);
    }

    // Drains the queue; the codes in arrival order.
    std::vector<int32_t> Events(int32_t waitForFirstMs = 0)
    {
        std::vector<int32_t> codes;
        int32_t code;
        intptr_t p1, p2;
        // Only the first GetEvent waits; later ones use 0, so draining ends at the first empty
        // poll, and each event's parameters are freed once its code is recorded.
        for (int32_t wait = waitForFirstMs; events->GetEvent(&code, &p1, &p2, wait) == S_OK; wait = 0) {
            codes.push_back(code);
            events->FreeEventParams(code, p1, p2);
        }
        return codes;
    }

    ComPtr<IFilterGraph2> graph;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaSeeking> seeking;
    ComPtr<IMediaEventEx> events;
    ComPtr<IMediaEventSink> sink;
};

inline ComPtr<IPin> PinOf(IBaseFilter* filter, const std::string& id)
{
    ComPtr<IPin> pin;
    filter->FindPin(id, pin.Put());
    return pin;
}

inline bool IsConnected(IBaseFilter* filter, const std::string& id)
{
    ComPtr<IPin> peer;
    const ComPtr<IPin> pin = PinOf(filter, id);
    // Connected only when the pin is found, ConnectedTo succeeds and a peer comes back.
    return pin && SUCCEEDED(pin->ConnectedTo(peer.Put())) && peer;
}

// Polls `condition` every few milliseconds until it holds or the time is up.
template <class Condition>
bool Eventually(Condition condition, std::chrono::milliseconds timeout = kPatience)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tried at least once, even with a zero timeout, and again after each 2 ms
    // sleep until the deadline has passed.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
