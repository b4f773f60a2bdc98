// The effects' boolean settings: false on creation, -1/0 out, any non-zero value is true in.
#include "audio/dspAmplify.h"
#include "audio/dspCompressor.h"
#include "audio/dspDynamicAmplify.h"
#include "audio/dspParametricEQ.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

// Type-erased accessors for one boolean setting of one effect object. Both functions hold a copy
// of the object's ComPtr, so the object lives as long as the probe.
struct SwitchProbe {
    std::function<HRESULT(int32_t*)> get;
    std::function<HRESULT(int32_t)> set;
};

struct SwitchCase {
    const char* name;
    // Each call builds a new effect, so every test run starts from a new object's default.
    std::function<SwitchProbe()> make;
};

template <class Effect, class Interface>
SwitchCase Switch(const char* name, HRESULT (Interface::*get)(int32_t*), HRESULT (Interface::*set)(int32_t))
{
    // The member pointers are captured by value. The same effect ComPtr is copied into both
    // lambdas, so get and set act on one object.
    return {name, [get, set] {
                ComPtr<Effect> effect = MakeCom<Effect>();
                return SwitchProbe{[effect, get](int32_t* value) { return (effect.Get()->*get)(value); },
                                   [effect, set](int32_t value) { return (effect.Get()->*set)(value); }};
            }};
}

class EffectSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(EffectSwitch, StartsFalseAndReadsMinusOneOrZero)
{
    // make() runs once per test, so the default checked below belongs to an untouched object.
    const SwitchProbe probe = GetParam().make();
    // 7 is a sentinel that an unwritten output would leave in place, failing the check.
    int32_t value = 7;
    ASSERT_EQ(probe.get(&value), S_OK);
    EXPECT_EQ(value, kDCFalse);
    // Writing 1, -1 and 42 all read back as kDCTrue, and 0 reads back as kDCFalse. The second 0,
    // after 42, checks that true does not stick.
    for (const auto& [written, expected] :
         {std::pair{1, kDCTrue}, {0, kDCFalse}, {-1, kDCTrue}, {42, kDCTrue}, {0, kDCFalse}}) {
        ASSERT_EQ(probe.set(written), S_OK);
        ASSERT_EQ(probe.get(&value), S_OK);
        EXPECT_EQ(value, expected) << "written " << written;
    }
    EXPECT_EQ(probe.get(nullptr), E_POINTER);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectSwitch,
    testing::Values(
        Switch<TDCAmplify, IDCAmplify>("AmplifyEnabled", &IDCAmplify::get_Enabled, &IDCAmplify::set_Enabled),
        Switch<TDCAmplify, IDCAmplify>("AmplifySeperate", &IDCAmplify::get_Seperate, &IDCAmplify::set_Seperate),
        Switch<TDCCompressor, IDCCompressor>("CompressorEnabled", &IDCCompressor::get_Enabled,
                                             &IDCCompressor::set_Enabled),
        Switch<TDCDynamicAmplify, IDCDynamicAmplify>("DynamicAmplifyEnabled", &IDCDynamicAmplify::get_Enabled,
                                                     &IDCDynamicAmplify::set_Enabled),
        Switch<TDCParametricEQ, IDCParametricEQ>("ParametricEQEnabled", &IDCParametricEQ::get_Enabled,
                                                 &IDCParametricEQ::set_Enabled),
        Switch<TDCParametricEQ, IDCParametricEQ>("ParametricEQSeperate", &IDCParametricEQ::get_Seperate,
                                                 &IDCParametricEQ::set_Seperate)),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
