/*
 * Tests connections between a TestSource output pin and a RecordingRenderer input pin. It covers
 * type negotiation between the source's offered list and the renderer's accepted subtypes,
 * narrowed by an optional partial type. It also covers the errors for a refused full type, a wrong
 * direction and a second connection, the rule that connections change only while stopped, the
 * allocator both pins end up sharing, and pin lookup and reference counts. Each test holds an
 * Unplug over the source outputs, so connections are torn down even when an assertion ends the
 * test early.
 */
#include "tests/dshow_base/TestFilters.h"

#include <gtest/gtest.h>

namespace {
struct Negotiation {
    const char* name;
    std::vector<GUID> offered;   // by the source, in order
    std::vector<GUID> accepted;  // by the renderer
    GUID requestedSubtype;       // GUID_NULL: no partial type given
    // The expected Connect result, and the subtype both pins must report when it succeeds.
    HRESULT result;
    GUID connectedSubtype;
};

class PinNegotiation : public testing::TestWithParam<Negotiation> {};

// Each subtype becomes a 16 by 16 VideoInfo2 video type through VideoType.
std::vector<AM_MEDIA_TYPE> VideoTypes(const std::vector<GUID>& subtypes)
{
    std::vector<AM_MEDIA_TYPE> types;
    for (const GUID& subtype : subtypes) types.push_back(VideoType(subtype));
    return types;
}
}  // namespace

TEST_P(PinNegotiation, AgreesOnTheFirstTypeBothSidesAccept)
{
    const Negotiation& c = GetParam();
    // The source offers its types in the order given, and the renderer accepts only the listed
    // subtypes.
    ComPtr<TestSource> source = MakeCom<TestSource>(VideoTypes(c.offered));
    ComPtr<RecordingRenderer> renderer = MakeCom<RecordingRenderer>(c.accepted);
    Unplug unplug({source->Output()});
    ComPtr<IPin> in;
    ASSERT_EQ(renderer->FindPin("In", in.Put()), S_OK);

    // Only the major type and subtype are set, so the partial type constrains those two fields and
    // nothing else.
    AM_MEDIA_TYPE partial;
    partial.majortype = MEDIATYPE_Video;
    partial.subtype = c.requestedSubtype;
    ASSERT_EQ(source->Output()->Connect(in.Get(), &partial), c.result);

    AM_MEDIA_TYPE connected;
    // A failed negotiation must leave neither pin connected and no connection type to read.
    if (FAILED(c.result)) {
        EXPECT_FALSE(source->Output()->IsConnected());
        EXPECT_FALSE(renderer->InputPin()->IsConnected());
        EXPECT_EQ(in->ConnectionMediaType(&connected), VFW_E_NOT_CONNECTED);
        return;
    }
    ASSERT_EQ(in->ConnectionMediaType(&connected), S_OK);
    EXPECT_EQ(connected.subtype, c.connectedSubtype);
    // Both ends must hold the same connection type.
    EXPECT_EQ(source->Output()->CurrentMediaType(), connected);
    ComPtr<IPin> peer;
    ASSERT_EQ(in->ConnectedTo(peer.Put()), S_OK);
    // The peer is the source's output pin itself; peer holds a reference that is dropped at scope
    // end.
    EXPECT_EQ(peer.Get(), static_cast<IPin*>(source->Output()));
}

// Cases traced: offering RGB24, NV12, RGB32 to a renderer of RGB32 and NV12 yields NV12, because
// the source's order wins and RGB24 is refused. A partial RGB32 skips the NV12 offered first. A
// partial RGB24 leaves nothing the renderer takes. The name generator uses each case's name, so
// names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, PinNegotiation,
                         testing::Values(Negotiation{"FirstOfferedThatFits",
                                                     {MEDIASUBTYPE_RGB24, MEDIASUBTYPE_NV12, MEDIASUBTYPE_RGB32},
                                                     {MEDIASUBTYPE_RGB32, MEDIASUBTYPE_NV12},
                                                     GUID_NULL,
                                                     S_OK,
                                                     MEDIASUBTYPE_NV12},
                                         Negotiation{"PartialTypeNarrows",
                                                     {MEDIASUBTYPE_NV12, MEDIASUBTYPE_RGB32},
                                                     {MEDIASUBTYPE_RGB32, MEDIASUBTYPE_NV12},
                                                     MEDIASUBTYPE_RGB32,
                                                     S_OK,
                                                     MEDIASUBTYPE_RGB32},
                                         Negotiation{"NothingInCommon",
                                                     {MEDIASUBTYPE_RGB24},
                                                     {MEDIASUBTYPE_NV12},
                                                     GUID_NULL,
                                                     VFW_E_NO_ACCEPTABLE_TYPES,
                                                     GUID_NULL},
                                         Negotiation{"PartialTypeExcludesTheCommonOne",
                                                     {MEDIASUBTYPE_NV12, MEDIASUBTYPE_RGB24},
                                                     {MEDIASUBTYPE_NV12},
                                                     MEDIASUBTYPE_RGB24,
                                                     VFW_E_NO_ACCEPTABLE_TYPES,
                                                     GUID_NULL}),
                         [](const testing::TestParamInfo<Negotiation>& info) { return info.param.name; });

TEST(PinConnection, AFullTypeIsTriedAloneAndRefusalsNameTheReason)
{
    ComPtr<TestSource> source = MakeCom<TestSource>(VideoTypes({MEDIASUBTYPE_NV12, MEDIASUBTYPE_RGB32}));
    ComPtr<RecordingRenderer> renderer = MakeCom<RecordingRenderer>(std::vector<GUID>{MEDIASUBTYPE_RGB32});
    Unplug unplug({source->Output()});
    IPin* in = renderer->InputPin();
    const AM_MEDIA_TYPE nv12 = VideoType(MEDIASUBTYPE_NV12);
    // A full type is tried on its own: the renderer's refusal of NV12 fails the connection with
    // VFW_E_TYPE_NOT_ACCEPTED, with no fallback to the RGB32 the source also offers.
    EXPECT_EQ(source->Output()->Connect(in, &nv12), VFW_E_TYPE_NOT_ACCEPTED);

    ComPtr<TestSource> other = MakeCom<TestSource>(VideoTypes({MEDIASUBTYPE_RGB32}));
    // Two output pins cannot connect. other never connects, so it is left out of Unplug.
    EXPECT_EQ(source->Output()->Connect(other->Output(), nullptr), VFW_E_INVALID_DIRECTION);

    ASSERT_EQ(source->Output()->Connect(in, nullptr), S_OK);
    // The input pin already has a peer, so a second output is refused.
    EXPECT_EQ(other->Output()->Connect(in, nullptr), VFW_E_ALREADY_CONNECTED);
}

TEST(PinConnection, ChangesOnlyWhileStopped)
{
    ComPtr<TestSource> source = MakeCom<TestSource>();
    ComPtr<RecordingRenderer> renderer = MakeCom<RecordingRenderer>();
    ComPtr<TestSource> idle = MakeCom<TestSource>();
    Unplug unplug({source->Output(), idle->Output()});
    ASSERT_EQ(renderer->Pause(), S_OK);
    EXPECT_EQ(source->Output()->Connect(renderer->InputPin(), nullptr), VFW_E_NOT_STOPPED);
    ASSERT_EQ(renderer->Stop(), S_OK);
    ASSERT_EQ(source->Output()->Connect(renderer->InputPin(), nullptr), S_OK);

    ASSERT_EQ(renderer->Pause(), S_OK);
    // A paused filter refuses Disconnect just as it refused Connect.
    EXPECT_EQ(renderer->InputPin()->Disconnect(), VFW_E_NOT_STOPPED);
    ASSERT_EQ(renderer->Stop(), S_OK);
    EXPECT_EQ(renderer->InputPin()->Disconnect(), S_OK);
    // Disconnecting the input leaves the output connected, so the output's own Disconnect still
    // succeeds; a second call gets S_FALSE because nothing is connected.
    EXPECT_EQ(source->Output()->Disconnect(), S_OK);
    EXPECT_EQ(source->Output()->Disconnect(), S_FALSE);
    // The freed input pin takes a new peer, which is why idle is in Unplug.
    EXPECT_EQ(idle->Output()->Connect(renderer->InputPin(), nullptr), S_OK);
}

TEST(PinConnection, TheOutputUsesTheInputPinsAllocatorSizedByTheOutput)
{
    // The 3 is the buffer count that TestSourcePin::DecideBufferSize requests.
    ComPtr<TestSource> source = MakeCom<TestSource>(VideoTypes({MEDIASUBTYPE_NV12}), 3);
    ComPtr<RecordingRenderer> renderer = MakeCom<RecordingRenderer>();
    Unplug unplug({source->Output()});
    ASSERT_EQ(source->Output()->Connect(renderer->InputPin(), nullptr), S_OK);

    ComPtr<IMemAllocator> offered;
    ASSERT_EQ(renderer->InputPin()->GetAllocator(offered.Put()), S_OK);
    // The connection uses the input pin's allocator on both sides, with the sizes the output pin
    // chose.
    EXPECT_EQ(source->Output()->Allocator(), offered.Get());
    EXPECT_EQ(renderer->InputPin()->Allocator(), offered.Get());
    ALLOCATOR_PROPERTIES props;
    offered->GetProperties(&props);
    EXPECT_EQ(props.cBuffers, 3);
    EXPECT_EQ(props.cbBuffer, TestSourcePin::kBufferSize);
}

TEST(PinConnection, PinsAreFoundByIdAndCountOnTheirFilter)
{
    ComPtr<RecordingRenderer> renderer = MakeCom<RecordingRenderer>();
    ComPtr<IPin> in;
    EXPECT_EQ(renderer->FindPin("Out", in.Put()), VFW_E_NOT_FOUND);
    ASSERT_EQ(renderer->FindPin("In", in.Put()), S_OK);

    PIN_INFO info;
    ASSERT_EQ(in->QueryPinInfo(&info), S_OK);
    EXPECT_EQ(info.achName, "In");
    EXPECT_EQ(info.dir, PINDIR_INPUT);
    EXPECT_EQ(info.pFilter.Get(), static_cast<IBaseFilter*>(renderer.Get()));
    // Dropping the filter reference from QueryPinInfo first keeps it out of the count below, which
    // would otherwise be 4.
    info.pFilter = nullptr;

    ComPtr<IMemInputPin> transport = in.As<IMemInputPin>();
    ASSERT_TRUE(transport);
    // Every interface of the pin counts on the filter: the filter holds ours plus these two.
    renderer->AddRef();
    EXPECT_EQ(renderer->Release(), 3u);

    std::vector<ComPtr<IPin>> pins;
    ASSERT_EQ(renderer->EnumPins(&pins), S_OK);
    ASSERT_EQ(pins.size(), 1u);
    // The renderer has one pin, and it is the same one FindPin returned.
    EXPECT_EQ(pins[0], in);
}
