// Every effect is a COM object answering IUnknown and its own interface, nothing else.
#include "audio/dspAmplify.h"
#include "audio/dspCompressor.h"
#include "audio/dspDynamicAmplify.h"
#include "audio/dspParametricEQ.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One effect: a factory that returns it as IUnknown, the IID of its own interface, and the text
// that IID must print as.
struct IdentityCase {
    const char* name;
    std::function<ComPtr<IUnknown>()> create;
    IID own;
    const char* ownText;
};

template <class Effect, class Interface>
IdentityCase Case(const char* name, const char* iidText)
{
    // The static_cast fixes which interface's IUnknown base the object is seen through. The test
    // later requires QueryInterface for IUnknown to return that same pointer.
    return {name, [] { return ComPtr<IUnknown>(static_cast<Interface*>(MakeCom<Effect>().Get())); }, Interface::iid,
            iidText};
}

// An IID that no listed effect implements, used to exercise the refusal path.
const IID kForeign = MakeGuid("{14D4A709-77ED-459B-B1E9-E4E4C84261BD}");

class EffectIdentity : public testing::TestWithParam<IdentityCase> {};

TEST_P(EffectIdentity, AnswersItsInterfaceOnly)
{
    const IdentityCase& c = GetParam();
    // Checks that the interface constant still matches its expected text form.
    EXPECT_EQ(c.own.ToString(), c.ownText);
    ComPtr<IUnknown> object = c.create();

    ComPtr<IUnknown> own;
    ASSERT_EQ(object->QueryInterface(c.own, own.PutVoid()), S_OK);
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(object->QueryInterface(IUnknown::iid, unknown.PutVoid()), S_OK);
    // COM identity: the IUnknown query must give back exactly the pointer the factory produced.
    EXPECT_EQ(unknown.Get(), object.Get());

    // The output starts out non-null, pointing at itself, so the test can see that a refused query
    // clears it to null.
    void* foreign = &foreign;
    EXPECT_EQ(object->QueryInterface(kForeign, &foreign), E_NOINTERFACE);
    EXPECT_EQ(foreign, nullptr);
    // A null output pointer yields E_POINTER even for an interface the object supports.
    EXPECT_EQ(object->QueryInterface(c.own, nullptr), E_POINTER);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectIdentity,
    testing::Values(Case<TDCAmplify, IDCAmplify>("Amplify", "{3FB0116F-52EE-4286-BF3A-65C0055EAA45}"),
                    Case<TDCCompressor, IDCCompressor>("Compressor", "{E93CF724-B897-4A50-825B-AC8FFDCA937B}"),
                    Case<TDCDynamicAmplify, IDCDynamicAmplify>("DynamicAmplify",
                                                               "{0B60A7EC-A76F-4526-AE29-FF1FD8EA7DC3}"),
                    Case<TDCParametricEQ, IDCParametricEQ>("ParametricEQ", "{A51C1B92-5C17-40FB-A1E2-685F329D97CF}")),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
