// The effect chain through IDCDSPFilterInterface: kinds, positions, answers.
#include "audio/DSFilter.h"
#include "platform/dshow/ControlInterfaces.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The filter and its control interface come from the same object, so both members act on one
// chain.
struct Dsp {
    ComPtr<TDCDSPFilter> filter = MakeCom<TDCDSPFilter>();
    ComPtr<IDCDSPFilterInterface> control = filter.As<IDCDSPFilterInterface>();

    // Reads the count and then each entry's kind. An entry whose query writes nothing keeps
    // ftNone.
    std::vector<TDCFilterType> Types() const
    {
        int32_t count = 0;
        control->get_FilterCount(&count);
        std::vector<TDCFilterType> types(size_t(count), ftNone);
        for (int32_t i = 0; i < count; ++i) control->get_FilterType(i, &types[size_t(i)]);
        return types;
    }
};

// value is the raw byte passed to set_AddFilter. type and name are what the chain reports back,
// and hasEffect says whether an effect object exists.
struct KindCase {
    uint8_t value;
    TDCFilterType type;
    const char* name;
    bool hasEffect;
};

class EffectKinds : public testing::TestWithParam<KindCase> {};

// Kinds without an effect report the name "Error", give no effect object and return E_NOTIMPL for
// the interface. They also stay disabled even though set_EnableFilter(0, 1) answers S_OK.
TEST_P(EffectKinds, ItemNameTypeAndEffect)
{
    const KindCase& kind = GetParam();
    Dsp dsp;
    ASSERT_EQ(dsp.control->set_AddFilter(-1, TDCFilterType(kind.value)), S_OK);
    TDCFilterType type = ftNone;
    EXPECT_EQ(dsp.control->get_FilterType(0, &type), S_OK);
    EXPECT_EQ(type, kind.type);
    const char* name = nullptr;
    EXPECT_EQ(dsp.control->get_FilterName(0, &name), S_OK);
    EXPECT_STREQ(name, kind.name);

    IUnknown* effect = nullptr;
    EXPECT_EQ(dsp.control->get_FilterClass(0, &effect), S_OK);
    EXPECT_EQ(effect != nullptr, kind.hasEffect);
    ComPtr<IUnknown> iface;
    EXPECT_EQ(dsp.control->get_FilterInterface(0, iface.Put()), kind.hasEffect ? S_OK : E_NOTIMPL);
    EXPECT_EQ(iface.Get() != nullptr, kind.hasEffect);

    int32_t enabled = 1;
    EXPECT_EQ(dsp.control->set_EnableFilter(0, 1), S_OK);
    EXPECT_EQ(dsp.control->get_EnableFilter(0, &enabled), S_OK);
    EXPECT_EQ(enabled, kind.hasEffect ? kDCTrue : kDCFalse);

    // An item exists for every kind, including kinds with no effect.
    TDCFilterItem* item = nullptr;
    EXPECT_EQ(dsp.control->get_FilterItem(0, &item), S_OK);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->FilterType(), kind.type);
}

// Kinds 2, 9 and 20 are accepted as entries but have no effect. The bytes 0x88 and 0x84 come back
// as Equalizer and Compressor, the same as 8 and 4.
INSTANTIATE_TEST_SUITE_P(
    Table, EffectKinds,
    testing::Values(KindCase{0, ftNone, "Error", false}, KindCase{1, ftAmplify, "Amplify", true},
                    KindCase{2, ftBandPass, "Error", false}, KindCase{4, ftCompressor, "Compressor", true},
                    KindCase{6, ftDynamicAmplify, "Dynamic Amplify", true}, KindCase{8, ftEqualizer, "Equalizer", true},
                    KindCase{9, ftFlanger, "Error", false}, KindCase{20, ftTrueBass, "Error", false},
                    KindCase{21, ftParametricEQ, "Parametric EQ", true},
                    // Only the low seven bits name the kind.
                    KindCase{0x80 | 8, ftEqualizer, "Equalizer", true},
                    KindCase{0x80 | 4, ftCompressor, "Compressor", true}));

// An equalizer added to an empty chain reports fts2048. The preset fts2 shows that the getter
// actually wrote a value.
TEST(EffectChain, TheEqualizerStartsWithTransformsOf2048)
{
    Dsp dsp;
    dsp.control->set_AddFilter(0, ftEqualizer);
    ComPtr<IUnknown> iface;
    ASSERT_EQ(dsp.control->get_FilterInterface(0, iface.Put()), S_OK);
    const auto equalizer = iface.As<IDCEqualizer>();
    ASSERT_TRUE(equalizer);
    TDCFFTSize size = fts2;
    equalizer->get_FFTSize(&size);
    EXPECT_EQ(size, fts2048);
}

// Describes inserting a compressor into the chain [equalizer, dynamic amplify] at index, with the
// kinds expected afterwards. what names the case.
struct AddCase {
    const char* what;
    int32_t index;
    std::vector<TDCFilterType> expected;
};

class AddPositions : public testing::TestWithParam<AddCase> {};

// An index of -1, or any index at or above the count, appends. Indices 0 and 1 insert before the
// entry at that index and shift the later entries right.
TEST_P(AddPositions, OnAChainOfTwo)
{
    Dsp dsp;
    dsp.control->set_AddFilter(-1, ftEqualizer);
    dsp.control->set_AddFilter(-1, ftDynamicAmplify);
    EXPECT_EQ(dsp.control->set_AddFilter(GetParam().index, ftCompressor), S_OK);
    EXPECT_EQ(dsp.Types(), GetParam().expected);
}

// For example, index 7 on a chain of two appends just like -1, while index 1 gives [equalizer,
// compressor, dynamic amplify].
INSTANTIATE_TEST_SUITE_P(Table, AddPositions,
                         testing::Values(AddCase{"append", -1, {ftEqualizer, ftDynamicAmplify, ftCompressor}},
                                         AddCase{"above_count", 7, {ftEqualizer, ftDynamicAmplify, ftCompressor}},
                                         AddCase{"at_count", 2, {ftEqualizer, ftDynamicAmplify, ftCompressor}},
                                         AddCase{"first", 0, {ftCompressor, ftEqualizer, ftDynamicAmplify}},
                                         AddCase{"middle", 1, {ftEqualizer, ftCompressor, ftDynamicAmplify}}),
                         [](const testing::TestParamInfo<AddCase>& info) { return std::string(info.param.what); });

// An index of -5 neither appends nor inserts. Only the chain's contents are checked here, not the
// return code.
TEST(EffectChain, AnIndexBelowMinusOneLeavesTheChainAlone)
{
    Dsp dsp;
    dsp.control->set_AddFilter(-1, ftEqualizer);
    dsp.control->set_AddFilter(-5, ftCompressor);
    EXPECT_EQ(dsp.Types(), std::vector<TDCFilterType>{ftEqualizer});
}

// set_MoveFilter(from, to) takes out the entry at from and places it at to. Moving 0 to 2 on [EQ,
// AMP, COMP] gives [AMP, COMP, EQ], and moving 2 to 0 restores it. Deleting index 1 then closes
// the gap.
TEST(EffectChain, MoveDeleteAndRemoveAll)
{
    Dsp dsp;
    for (TDCFilterType type : {ftEqualizer, ftDynamicAmplify, ftCompressor}) dsp.control->set_AddFilter(-1, type);
    EXPECT_EQ(dsp.control->set_MoveFilter(0, 2), S_OK);
    EXPECT_EQ(dsp.Types(), (std::vector<TDCFilterType>{ftDynamicAmplify, ftCompressor, ftEqualizer}));
    EXPECT_EQ(dsp.control->set_MoveFilter(2, 0), S_OK);
    EXPECT_EQ(dsp.Types(), (std::vector<TDCFilterType>{ftEqualizer, ftDynamicAmplify, ftCompressor}));
    EXPECT_EQ(dsp.control->set_DeleteFilter(1), S_OK);
    EXPECT_EQ(dsp.Types(), (std::vector<TDCFilterType>{ftEqualizer, ftCompressor}));
    EXPECT_EQ(dsp.control->set_RemoveAllFilters(), S_OK);
    EXPECT_TRUE(dsp.Types().empty());
}

// Any nonzero value is stored as kDCTrue, so 5 reads back as true. set_ResetShownWindows clears
// the flag on every entry, including the flanger, which has no effect.
TEST(EffectChain, WindowShownIsKeptPerItemAndResetTogether)
{
    Dsp dsp;
    dsp.control->set_AddFilter(-1, ftEqualizer);
    dsp.control->set_AddFilter(-1, ftFlanger);
    dsp.control->set_WindowShown(0, 5);
    dsp.control->set_WindowShown(1, 1);
    int32_t shown = 0;
    dsp.control->get_WindowShown(0, &shown);
    EXPECT_EQ(shown, kDCTrue);
    dsp.control->set_ResetShownWindows();
    for (int32_t i : {0, 1}) {
        dsp.control->get_WindowShown(i, &shown);
        EXPECT_EQ(shown, kDCFalse);
    }
}

// Every index-based method on a chain of three, with an index outside it.
TEST(EffectChain, IndicesOutsideTheChainAnswerSFalseAndChangeNothing)
{
    Dsp dsp;
    for (TDCFilterType type : {ftEqualizer, ftDynamicAmplify, ftCompressor}) dsp.control->set_AddFilter(-1, type);
    IDCDSPFilterInterface* c = dsp.control.Get();
    // 3 equals the count, and -1 is out of range here even though set_AddFilter treats it as
    // append. The outputs are preset so the checks below can see that a refused call writes
    // nothing.
    for (int32_t bad : {3, -1, 100}) {
        TDCFilterType type = ftNone;
        const char* name = nullptr;
        int32_t value = 0;
        IUnknown* effect = nullptr;
        TDCFilterItem* item = nullptr;
        EXPECT_EQ(c->get_FilterType(bad, &type), S_FALSE) << bad;
        EXPECT_EQ(c->get_FilterName(bad, &name), S_FALSE);
        EXPECT_EQ(c->get_WindowShown(bad, &value), S_FALSE);
        EXPECT_EQ(c->set_WindowShown(bad, 1), S_FALSE);
        EXPECT_EQ(c->set_DeleteFilter(bad), S_FALSE);
        EXPECT_EQ(c->get_EnableFilter(bad, &value), S_FALSE);
        EXPECT_EQ(c->set_EnableFilter(bad, 1), S_FALSE);
        EXPECT_EQ(c->set_MoveFilter(bad, 0), S_FALSE);
        EXPECT_EQ(c->set_MoveFilter(0, bad), S_FALSE);
        EXPECT_EQ(c->get_FilterClass(bad, &effect), S_FALSE);
        EXPECT_EQ(c->get_FilterInterface(bad, &effect), S_FALSE);
        EXPECT_EQ(c->get_FilterItem(bad, &item), S_FALSE);
        EXPECT_EQ(type, ftNone);
        EXPECT_EQ(name, nullptr);
        EXPECT_EQ(effect, nullptr);
        EXPECT_EQ(item, nullptr);
    }
    // None of the refused calls reordered, removed or added an entry.
    EXPECT_EQ(dsp.Types(), (std::vector<TDCFilterType>{ftEqualizer, ftDynamicAmplify, ftCompressor}));
}

// A null out pointer gives E_POINTER. The balloon hint always reads false, and setting it answers
// S_FALSE. The reported version is 1030.
TEST(EffectChain, FixedAnswersOfTheInterface)
{
    Dsp dsp;
    IDCDSPFilterInterface* c = dsp.control.Get();
    dsp.control->set_AddFilter(-1, ftEqualizer);
    EXPECT_EQ(c->get_FilterInterface(0, nullptr), E_POINTER);
    int32_t value = 7;
    EXPECT_EQ(c->get_EnableBalloonHint(&value), S_FALSE);
    EXPECT_EQ(value, kDCFalse);
    EXPECT_EQ(c->set_EnableBalloonHint(1), S_FALSE);
    EXPECT_EQ(c->get_FilterVersion(&value), S_OK);
    EXPECT_EQ(value, 1030);

    const auto visual = dsp.filter.As<IDCDSPFilterVisualInterface>();
    ASSERT_TRUE(visual);
    // The sentinel pointer and size show that get_VisualData leaves its outputs untouched when it
    // answers E_NOTIMPL. The pointer is compared, never dereferenced.
    uint8_t* buffer = reinterpret_cast<uint8_t*>(0x1);
    int32_t size = 9;
    TDSStream* stream = nullptr;
    EXPECT_EQ(visual->get_VisualData(&buffer, &size, &stream), E_NOTIMPL);
    EXPECT_EQ(buffer, reinterpret_cast<uint8_t*>(0x1));
    EXPECT_EQ(size, 9);
    int32_t after = 7;
    EXPECT_EQ(visual->get_VISafterDSP(&after), S_OK);
    EXPECT_EQ(after, kDCFalse);
    // Any nonzero value such as 3 reads back as kDCTrue. The filter does not answer
    // IAMStreamSelect.
    visual->set_VISafterDSP(3);
    visual->get_VISafterDSP(&after);
    EXPECT_EQ(after, kDCTrue);
    EXPECT_FALSE(dsp.filter.As<IAMStreamSelect>());
}

using BoolGetter = HRESULT (IDCDSPFilterInterface::*)(int32_t*);
using BoolSetter = HRESULT (IDCDSPFilterInterface::*)(int32_t);

// Pairs a getter and a setter as member pointers, so one test body covers every stored flag.
struct FlagCase {
    const char* name;
    BoolGetter get;
    BoolSetter set;
};

class StoredFlags : public testing::TestWithParam<FlagCase> {};

// Every flag starts false. Any nonzero value such as 42 reads back as kDCTrue, and 0 reads back as
// kDCFalse. The preset 7 shows that the getter writes.
TEST_P(StoredFlags, StartFalseAndReportWhatWasSet)
{
    Dsp dsp;
    IDCDSPFilterInterface* c = dsp.control.Get();
    const FlagCase& flag = GetParam();
    int32_t value = 7;
    EXPECT_EQ((c->*flag.get)(&value), S_OK);
    EXPECT_EQ(value, kDCFalse);
    EXPECT_EQ((c->*flag.set)(42), S_OK);
    (c->*flag.get)(&value);
    EXPECT_EQ(value, kDCTrue);
    (c->*flag.set)(0);
    (c->*flag.get)(&value);
    EXPECT_EQ(value, kDCFalse);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredFlags,
    testing::Values(
        FlagCase{"EnableDelay", &IDCDSPFilterInterface::get_EnableDelay, &IDCDSPFilterInterface::set_EnableDelay},
        FlagCase{"EnableStreamSwitching", &IDCDSPFilterInterface::get_EnableStreamSwitching,
                 &IDCDSPFilterInterface::set_EnableStreamSwitching},
        FlagCase{"EnableStreamSwitchingInterface", &IDCDSPFilterInterface::get_EnableStreamSwitchingInterface,
                 &IDCDSPFilterInterface::set_EnableStreamSwitchingInterface},
        FlagCase{"ForceStreamSwitchingDisconnect", &IDCDSPFilterInterface::get_ForceStreamSwitchingDisconnect,
                 &IDCDSPFilterInterface::set_ForceStreamSwitchingDisconnect},
        FlagCase{"ForceStreamSwitchingStopFilter", &IDCDSPFilterInterface::get_ForceStreamSwitchingStopFilter,
                 &IDCDSPFilterInterface::set_ForceStreamSwitchingStopFilter},
        FlagCase{"EnableStreamLimitInstance", &IDCDSPFilterInterface::get_EnableStreamLimitInstance,
                 &IDCDSPFilterInterface::set_EnableStreamLimitInstance},
        FlagCase{"EnableROT", &IDCDSPFilterInterface::get_EnableROT, &IDCDSPFilterInterface::set_EnableROT},
        FlagCase{"EnableVisualBuffering", &IDCDSPFilterInterface::get_EnableVisualBuffering,
                 &IDCDSPFilterInterface::set_EnableVisualBuffering}),
    [](const testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

// Numbers are counted across every instance in the process, so the test checks them relative to a.
// While first is alive, second gets a + 1. A third instance created after second is destroyed gets
// a + 1 as well.
TEST(EffectChain, InstancesAreNumberedProcessWide)
{
    Dsp first;
    int32_t a = 0, b = 0;
    first.control->get_Instance(&a);
    {
        Dsp second;
        second.control->get_Instance(&b);
        EXPECT_EQ(b, a + 1);
    }
    Dsp third;
    third.control->get_Instance(&b);
    EXPECT_EQ(b, a + 1);  // the second one's number was given back
}

// Pin ids and display names differ: FindPin takes "In" and "Out", while QueryPinInfo reports
// "Input" and "Output". The display name "Input" is not found as an id.
TEST(EffectChain, TheFilterIdentifiesItself)
{
    Dsp dsp;
    CLSID clsid{};
    dsp.filter->GetClassID(&clsid);
    EXPECT_EQ(clsid, MakeGuid("{B38C58A0-1809-11D6-A458-EDAE78F1DF12}"));
    EXPECT_EQ(dsp.filter->ObjectName(), "Audio DSP Manager");
    ComPtr<IPin> in, out, other;
    ASSERT_EQ(dsp.filter->FindPin("In", in.Put()), S_OK);
    ASSERT_EQ(dsp.filter->FindPin("Out", out.Put()), S_OK);
    EXPECT_EQ(dsp.filter->FindPin("Input", other.Put()), VFW_E_NOT_FOUND);
    PIN_INFO info;
    in->QueryPinInfo(&info);
    EXPECT_EQ(info.achName, "Input");
    EXPECT_EQ(info.dir, PINDIR_INPUT);
    out->QueryPinInfo(&info);
    EXPECT_EQ(info.achName, "Output");
    EXPECT_EQ(info.dir, PINDIR_OUTPUT);
}

}  // namespace
