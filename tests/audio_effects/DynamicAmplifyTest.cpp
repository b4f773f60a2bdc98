// The dynamic amplifier keeps and reports its settings; nothing is range-checked.
#include "audio/dspDynamicAmplify.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace {

using Getter = HRESULT (IDCDynamicAmplify::*)(uint32_t*);
using Setter = HRESULT (IDCDynamicAmplify::*)(uint32_t);

// One row per uint32 setting. The getter and setter are stored as pointers to members, so one test
// body covers all three settings, together with the value a new object must report.
struct SettingCase {
    const char* name;
    Getter get;
    Setter set;
    uint32_t initial;
};

class DynamicAmplifySetting : public testing::TestWithParam<SettingCase> {};

TEST_P(DynamicAmplifySetting, StartsAtItsDefaultAndKeepsAnyValue)
{
    const SettingCase& c = GetParam();
    ComPtr<TDCDynamicAmplify> amp = MakeCom<TDCDynamicAmplify>();
    // The sentinel 12345 matches none of the defaults, so a getter that returned S_OK without
    // writing its output fails the comparison.
    uint32_t value = 12345;
    ASSERT_EQ((amp.Get()->*c.get)(&value), S_OK);
    EXPECT_EQ(value, c.initial);
    // The values include 0 and 0xFFFFFFFF, which shows there is no clamping at either end. Each
    // value is read back straight after it is written, so an earlier write cannot hide a later
    // one.
    for (uint32_t written : {0u, 100u, 22000u, 0xFFFFFFFFu}) {
        ASSERT_EQ((amp.Get()->*c.set)(written), S_OK);
        ASSERT_EQ((amp.Get()->*c.get)(&value), S_OK);
        EXPECT_EQ(value, written);
    }
    // A null output pointer must be refused with E_POINTER.
    EXPECT_EQ((amp.Get()->*c.get)(nullptr), E_POINTER);
}

INSTANTIATE_TEST_SUITE_P(Settings, DynamicAmplifySetting,
                         testing::Values(SettingCase{"AttackTime", &IDCDynamicAmplify::get_AttackTime,
                                                     &IDCDynamicAmplify::set_AttackTime, 1000},
                                         SettingCase{"ReleaseTime", &IDCDynamicAmplify::get_ReleaseTime,
                                                     &IDCDynamicAmplify::set_ReleaseTime, 3000},
                                         SettingCase{"MaxAmplification", &IDCDynamicAmplify::get_MaxAmplification,
                                                     &IDCDynamicAmplify::set_MaxAmplification, 10000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DynamicAmplify, CurrentAmplificationIsTheBitsOfOneWhateverTheSettings)
{
    ComPtr<TDCDynamicAmplify> amp = MakeCom<TDCDynamicAmplify>();
    // The extreme settings and the enable are applied without checking their results, because only
    // the reported amplification is under test.
    amp->set_MaxAmplification(22000);
    amp->set_AttackTime(0);
    amp->set_Enabled(kDCTrue);
    uint32_t bits = 0;
    ASSERT_EQ(amp->get_CurrentAmplification(&bits), S_OK);
    // The current amplification comes out as the raw IEEE-754 bits of a float inside a uint32. It
    // is compared with bit_cast of 1.0f, and the next line pins the same pattern as a literal.
    EXPECT_EQ(bits, std::bit_cast<uint32_t>(1.0f));
    EXPECT_EQ(bits, 0x3F800000u);
    EXPECT_EQ(amp->get_CurrentAmplification(nullptr), E_POINTER);
}

}  // namespace
