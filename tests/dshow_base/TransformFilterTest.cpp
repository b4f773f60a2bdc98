/*
 * Exercises the transform filter base through PassThrough, a filter that copies each video sample
 * and skips those marked with kSkipMarker, placed between TestSource and RecordingRenderer. The
 * fixture connects source to transform to renderer, then pauses and runs each filter by hand. Only
 * the renderer joins the EventGraph, so its end-of-stream notice reaches the graph's event list
 * while the other two filters stay outside any graph. TearDown stops the chain, takes the renderer
 * out of the graph and disconnects both output pins, which breaks the references that connected
 * pins hold on each other. The tests cover the order of connection, how samples and their flags
 * pass through, skipping, segments and end of stream, refusal while stopped, and how Stop unblocks
 * a waiting streaming thread.
 */
#include "platform/dshow/base/TransformFilter.h"

#include "tests/dshow_base/EventGraph.h"
#include "tests/dshow_base/TestFilters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>

namespace {
// Fill byte that makes Transform return S_FALSE, so the sample is dropped instead of delivered.
constexpr uint8_t kSkipMarker = 0xEE;

// Copies each sample; skips those whose data starts with kSkipMarker.
class PassThrough : public TBCTransformFilter {
public:
    PassThrough() : TBCTransformFilter(kTestClsid, "pass-through") {}

    HRESULT CheckInputType(const AM_MEDIA_TYPE* in) override
    {
        // Any video major type is accepted whatever its subtype, so the NV12 type the source
        // offers connects.
        return in->majortype == MEDIATYPE_Video ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT CheckTransform(const AM_MEDIA_TYPE* in, const AM_MEDIA_TYPE* out) override
    {
        // The output type must equal the input type exactly, which matches the single type
        // GetMediaType offers.
        return *in == *out ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        // A single output buffer: while a caller holds it, the next delivery buffer request waits,
        // which StopReleasesAStreamingThreadBlockedForAnOutputBuffer relies on.
        request->cBuffers = 1;
        request->cbBuffer = TestSourcePin::kBufferSize;
        ALLOCATOR_PROPERTIES actual;
        // What the allocator actually granted is not checked; only the SetProperties result is
        // returned.
        return allocator->SetProperties(request, &actual);
    }
    HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override
    {
        if (position < 0) return E_INVALIDARG;
        // Only position 0 exists, and it mirrors the input type; the first test expects the output
        // to offer nothing before the input is connected.
        if (position > 0) return VFW_S_NO_MORE_ITEMS;
        *type = InputPin()->CurrentMediaType();
        return S_OK;
    }
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override
    {
        uint8_t *from = nullptr, *to = nullptr;
        in->GetPointer(&from);
        out->GetPointer(&to);
        // The marker is checked before anything is copied, so a skipped sample leaves the output
        // buffer untouched, and S_FALSE tells the base class not to deliver it.
        if (from[0] == kSkipMarker) return S_FALSE;
        // The source fills whole kBufferSize buffers, and DecideBufferSize gives the output buffer
        // the same size, so the copy fits and the rendered length stays kBufferSize.
        std::memcpy(to, from, size_t(in->GetActualDataLength()));
        return out->SetActualDataLength(in->GetActualDataLength());
    }
};

class TransformFilter : public testing::Test {
protected:
    // Only the renderer joins the graph, so its EC_COMPLETE can be read from graph->Events.
    void SetUp() override { graph->AddFilter(renderer.Get(), "renderer"); }

    void Connect()
    {
        ASSERT_EQ(ConnectTo(source->Output(), transform.Get()), S_OK);
        ASSERT_EQ(ConnectTo(transform->OutputPin(), renderer.Get()), S_OK);
    }
    void RunAll()
    {
        // Every filter pauses before any runs, each time from the renderer upstream, so a filter
        // is ready before the one feeding it starts sending.
        for (IBaseFilter* filter : Chain()) ASSERT_EQ(filter->Pause(), S_OK);
        for (IBaseFilter* filter : Chain()) ASSERT_EQ(filter->Run(0), S_OK);
    }
    void TearDown() override
    {
        // Stops in the same downstream-first order; failures are ignored because a test may have
        // stopped a filter already.
        for (IBaseFilter* filter : Chain()) filter->Stop();
        graph->RemoveFilter(renderer.Get());
        // The temporary Unplug is destroyed at the end of this statement, so both output pins and
        // their peers are disconnected right here.
        Unplug({source->Output(), transform->OutputPin()});
    }
    std::vector<IBaseFilter*> Chain() { return {renderer.Get(), transform.Get(), source.Get()}; }

    ComPtr<EventGraph> graph = MakeCom<EventGraph>();
    ComPtr<TestSource> source = MakeCom<TestSource>();
    ComPtr<PassThrough> transform = MakeCom<PassThrough>();
    ComPtr<RecordingRenderer> renderer = MakeCom<RecordingRenderer>();  // no clock: draws at once
};
}  // namespace

// Before the input has a type, the output offers nothing and cannot connect; afterwards it takes
// the source's NV12 type.
TEST_F(TransformFilter, TheOutputConnectsOnlyAfterTheInputAndOffersItsType)
{
    std::vector<AM_MEDIA_TYPE> offered;
    ASSERT_EQ(transform->OutputPin()->EnumMediaTypes(&offered), S_OK);
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(ConnectTo(transform->OutputPin(), renderer.Get()), VFW_E_NOT_CONNECTED);

    Connect();
    EXPECT_EQ(transform->OutputPin()->CurrentMediaType(), VideoType(MEDIASUBTYPE_NV12));
    ComPtr<IPin> in, out;
    EXPECT_EQ(transform->FindPin("In", in.Put()), S_OK);
    EXPECT_EQ(transform->FindPin("Out", out.Put()), S_OK);
}

TEST_F(TransformFilter, PassesSamplesThroughWithTheirTimesAndFlags)
{
    Connect();
    RunAll();
    // Frames are read right after Push with no waiting, because the clockless renderer draws
    // inside the delivering call.
    ASSERT_EQ(source->Push({.start = 0, .stop = 40 * kMs, .discontinuity = true, .fill = 7}), S_OK);
    ASSERT_EQ(source->Push({.start = 40 * kMs, .stop = 80 * kMs, .sync = false, .fill = 8}), S_OK);

    const std::vector<RenderedFrame> frames = renderer->Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].start, 0);
    EXPECT_TRUE(frames[0].discontinuity);
    EXPECT_TRUE(frames[0].sync);
    EXPECT_EQ(frames[0].firstByte, 7);
    // The full buffer length survives Transform's SetActualDataLength.
    EXPECT_EQ(frames[0].length, TestSourcePin::kBufferSize);
    EXPECT_EQ(frames[1].start, 40 * kMs);
    EXPECT_FALSE(frames[1].discontinuity);
    EXPECT_FALSE(frames[1].sync);
    EXPECT_EQ(frames[1].firstByte, 8);
}

TEST_F(TransformFilter, ASkippedSampleMakesTheNextADiscontinuity)
{
    Connect();
    RunAll();
    // The skipped first sample was flagged neither discontinuity nor anything else, yet the frame
    // after it must arrive marked as a discontinuity.
    ASSERT_EQ(source->Push({.start = 0, .stop = 40 * kMs, .fill = kSkipMarker}), S_OK);
    ASSERT_EQ(source->Push({.start = 40 * kMs, .stop = 80 * kMs, .fill = 1}), S_OK);
    ASSERT_EQ(source->Push({.start = 80 * kMs, .stop = 120 * kMs, .fill = 2}), S_OK);

    const std::vector<RenderedFrame> frames = renderer->Frames();
    ASSERT_EQ(frames.size(), 2u);
    // Frame 0 carries fill 1: it is marked because of the skipped sample before it, while frame 1
    // follows normally.
    EXPECT_TRUE(frames[0].discontinuity);
    EXPECT_FALSE(frames[1].discontinuity);
}

TEST_F(TransformFilter, SegmentsAndEndOfStreamTravelDownstream)
{
    Connect();
    RunAll();
    // NewSegment is called on the transform's input and must reach the renderer's input with the
    // same start, stop and rate.
    ASSERT_EQ(transform->InputPin()->NewSegment(5 * kMs, 900 * kMs, 1.5), S_OK);
    EXPECT_EQ(renderer->InputPin()->SegmentStart(), 5 * kMs);
    EXPECT_EQ(renderer->InputPin()->SegmentStop(), 900 * kMs);
    EXPECT_EQ(renderer->InputPin()->SegmentRate(), 1.5);

    ASSERT_EQ(transform->InputPin()->EndOfStream(), S_OK);
    // The end of stream passes through the transform to the renderer, which reports a single
    // EC_COMPLETE to the graph it belongs to.
    EXPECT_EQ(graph->Events(1, kPatience), std::vector<int32_t>{EC_COMPLETE});
}

TEST_F(TransformFilter, RefusesSamplesWhenStopped)
{
    Connect();
    ComPtr<IMemAllocator> allocator;
    // No Pause or Run here: the filter is still stopped, so a sample is built directly from its
    // input allocator, with one 16-byte buffer committed.
    transform->InputPin()->GetAllocator(allocator.Put());
    ALLOCATOR_PROPERTIES request{1, 16, 0, 0}, actual;
    allocator->SetProperties(&request, &actual);
    allocator->Commit();
    ComPtr<IMediaSample> sample;
    ASSERT_EQ(allocator->GetBuffer(sample.Put(), nullptr, nullptr, 0), S_OK);
    // Receive is refused while stopped and nothing reaches the renderer.
    EXPECT_EQ(transform->InputPin()->Receive(sample.Get()), VFW_E_WRONG_STATE);
    EXPECT_TRUE(renderer->Frames().empty());
}

TEST_F(TransformFilter, StopReleasesAStreamingThreadBlockedForAnOutputBuffer)
{
    Connect();
    RunAll();
    ComPtr<IMediaSample> taken;  // the output's only buffer: the next Receive must wait for it
    // This takes the output's only buffer, so the transform's next request for a delivery buffer
    // has to wait for it.
    ASSERT_EQ(transform->OutputPin()->GetDeliveryBuffer(taken.Put(), nullptr, nullptr, 0), S_OK);
    auto push = std::async(std::launch::async, [&] { return source->Push({.start = 0, .stop = 40 * kMs}); });
    // Still unfinished after kGrace shows the push is stuck waiting for that buffer.
    ASSERT_EQ(push.wait_for(kGrace), std::future_status::timeout);

    // Stop runs on its own thread so that a hang shows up as a timeout instead of blocking the
    // test.
    auto stop = std::async(std::launch::async, [&] { return transform->Stop(); });
    ASSERT_EQ(stop.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(stop.get(), S_OK);
    ASSERT_EQ(push.wait_for(kPatience), std::future_status::ready);
    // The waiting push is woken with VFW_E_NOT_COMMITTED and delivers nothing.
    EXPECT_EQ(push.get(), VFW_E_NOT_COMMITTED);
    EXPECT_TRUE(renderer->Frames().empty());
}

TEST_F(TransformFilter, WithoutAnInputItChangesStateWithoutStreaming)
{
    // An unused decoder left in a graph: nothing connected, so nothing to start or stop.
    class RefusesToStream final : public PassThrough {
    public:
        // If this failure were reached, Pause would fail; the S_OK results below expect it never
        // to be called while the input is unconnected.
        HRESULT StartStreaming() override { return VFW_E_NOT_CONNECTED; }
    };
    auto idle = MakeCom<RefusesToStream>();
    EXPECT_EQ(idle->Pause(), S_OK);
    EXPECT_EQ(idle->Run(0), S_OK);
    EXPECT_EQ(idle->Stop(), S_OK);
}
