/*
 * Tests the COM helpers: GUID text parsing and printing, ComPtr reference counting through copy,
 * move, conversion and explicit release, and a class factory built from a creation function. A
 * counted IUnknown reports through an outside integer how many of its instances are alive, so each
 * test can check exactly when the last reference ends an object.
 */
#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

namespace {

// One input text and whether Parse must accept it.
struct GuidText {
    const char* text;
    bool valid;
};

class GuidParsing : public testing::TestWithParam<GuidText> {};

TEST_P(GuidParsing, AcceptsOnlyTheBracedAndBareForms)
{
    const auto parsed = GUID::Parse(GetParam().text);
    ASSERT_EQ(parsed.has_value(), GetParam().valid);
    // Every accepted form must yield the same value, so the lower-case and brace-less texts name
    // the braced upper-case GUID.
    if (parsed) {
        EXPECT_EQ(*parsed, MakeGuid("{B98D13E7-55DB-4385-A33D-09FD1BA26338}"));
    }
}

// Rejected texts: one digit short, no closing brace, parentheses, a digit in place of the first
// hyphen, a non-hex letter, and the empty string.
INSTANTIATE_TEST_SUITE_P(Texts, GuidParsing,
                         testing::Values(GuidText{"{B98D13E7-55DB-4385-A33D-09FD1BA26338}", true},
                                         GuidText{"{b98d13e7-55db-4385-a33d-09fd1ba26338}", true},
                                         GuidText{"B98D13E7-55DB-4385-A33D-09FD1BA26338", true},
                                         GuidText{"{B98D13E7-55DB-4385-A33D-09FD1BA2633}", false},
                                         GuidText{"{B98D13E7-55DB-4385-A33D-09FD1BA26338", false},
                                         GuidText{"(B98D13E7-55DB-4385-A33D-09FD1BA26338)", false},
                                         GuidText{"{B98D13E7055DB-4385-A33D-09FD1BA26338}", false},
                                         GuidText{"{G98D13E7-55DB-4385-A33D-09FD1BA26338}", false},
                                         GuidText{"", false}));

TEST(Guid, PrintsBracedUpperCaseAndReadsItBack)
{
    constexpr GUID id = MakeGuid("{774a919d-ea95-4a87-8a1e-f48abe8499c7}");
    EXPECT_EQ(id.ToString(), "{774A919D-EA95-4A87-8A1E-F48ABE8499C7}");
    EXPECT_EQ(GUID::Parse(id.ToString()), id);
    // Data1 holds the first eight hex digits as one number and Data4[7] the last two.
    EXPECT_EQ(id.Data1, 0x774A919Du);
    EXPECT_EQ(id.Data4[7], 0xC7);
}

// Counts its own life.
class Counted final : public IUnknown {
public:
    explicit Counted(int& alive) : alive_(alive) { ++alive_; }
    HRESULT QueryInterface(const IID& riid, void** out) override
    {
        if (AnswerInterface<IUnknown>(this, riid, out)) return S_OK;
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ORBISK_COM_REFCOUNT(Counted)

private:
    // Private, so only the reference count reaching zero can end the object; the counter is held
    // by reference and must outlive it.
    ~Counted() { --alive_; }
    int& alive_;
};

TEST(ComPtr, HoldsOneReferenceEachAndReleasesTheLast)
{
    int alive = 0;
    {
        // a, b and then c share one object: b's copy adds a reference and the move to c leaves b
        // empty; As and CopyTo each add one more.
        ComPtr<Counted> a = MakeCom<Counted>(alive);
        ComPtr<Counted> b = a;
        ComPtr<Counted> c = std::move(b);
        EXPECT_FALSE(b);
        ComPtr<IUnknown> asUnknown = a.As<IUnknown>();
        EXPECT_TRUE(asUnknown);
        // Dropping a still leaves c and asUnknown, so the object lives.
        a = nullptr;
        EXPECT_EQ(alive, 1);
        IUnknown* raw = nullptr;
        c.CopyTo(&raw);
        c.Reset();
        asUnknown.Reset();
        EXPECT_EQ(alive, 1);  // `raw` still holds one
        // The last reference: the destructor runs and alive goes back to 0.
        raw->Release();
    }
    EXPECT_EQ(alive, 0);
}

TEST(ClassFactory, MakesObjectsAndRefusesAnOuterObject)
{
    int alive = 0;
    const auto factory = MakeCom<ClassFactory>([&] { return ComPtr<IUnknown>::Attach(new Counted(alive)); });
    ComPtr<IUnknown> object;
    EXPECT_EQ(factory->CreateInstance(nullptr, IUnknown::iid, object.PutVoid()), S_OK);
    EXPECT_EQ(alive, 1);
    ComPtr<IUnknown> aggregated;
    // A non-null outer object must be refused with CLASS_E_NOAGGREGATION and leave the out pointer
    // empty; alive reaching 0 after object.Reset shows the refused call left nothing alive.
    EXPECT_EQ(factory->CreateInstance(object.Get(), IUnknown::iid, aggregated.PutVoid()), CLASS_E_NOAGGREGATION);
    EXPECT_FALSE(aggregated);
    object.Reset();
    EXPECT_EQ(alive, 0);
}

}  // namespace
