/*
 * Exercises the registry store on one file per test, opened by SetUp: key paths and value names
 * compared without case, values that keep their type, missing keys and values, deletion, reopening
 * and read-only access. store_ stays open throughout, except in the test that resets it in order
 * to reopen the file.
 */
#include "platform/registry/RegistryStore.h"

#include "tests/registry/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Names = std::vector<std::string>;

class RegistryStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        store_ = RegistryStore::Open(file_, &error);
        ASSERT_TRUE(store_) << error;
    }

    ScratchFolder folder_;
    // Declared after folder_ so that the path is built from a folder that already exists; members
    // initialise in declaration order.
    const std::string file_ = folder_.File("registry.db");
    std::unique_ptr<RegistryStore> store_;
};

// Every spelling names the key first created as "Software\Classes\Orbisk.Video".
TEST_F(RegistryStoreTest, KeysCompareWithoutCaseWithAnySeparator)
{
    ASSERT_TRUE(store_->WriteInteger("Software\\Classes\\Orbisk.Video", "Fill", 2));
    // Doubled separators, slashes, case changes and leading or trailing separators all name the
    // same key, and CreateKey on a key that exists still succeeds.
    for (const char* spelling : {"Software\\Classes\\Orbisk.Video", "Software\\\\Classes\\\\Orbisk.Video",
                                 "software/classes/orbisk.video", "\\SOFTWARE\\CLASSES/ORBISK.VIDEO\\"}) {
        SCOPED_TRACE(spelling);
        EXPECT_TRUE(store_->KeyExists(spelling));
        EXPECT_EQ(store_->ReadInteger(spelling, "Fill"), 2);
        EXPECT_TRUE(store_->CreateKey(spelling));
    }
    EXPECT_EQ(store_->SubKeys("SOFTWARE/classes"), Names{"Orbisk.Video"});
    // The empty path is the root, whose only child here is the first part of the written key.
    EXPECT_EQ(store_->SubKeys(""), Names{"Software"});
    EXPECT_FALSE(store_->KeyExists("Software\\Classes\\Orbisk"));
}

TEST_F(RegistryStoreTest, ValueNamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    const std::string key = "Software\\Classes\\Orbisk.Audio";
    ASSERT_TRUE(store_->WriteInteger(key, "Volume", 50));
    // The second write overwrites the first under another spelling, and ValueNames below still
    // shows the name as Volume.
    ASSERT_TRUE(store_->WriteInteger(key, "VOLUME", 60));
    EXPECT_EQ(store_->ReadInteger(key, "volume"), 60);
    ASSERT_TRUE(store_->WriteString(key, "/Медиа/Фильм.mkv", "1"));
    EXPECT_EQ(store_->ReadString(key, "/МЕДИА/фильм.MKV"), "1");
    // Names that are not UTF-8 still compare byte by byte apart from ASCII letters.
    ASSERT_TRUE(store_->WriteString(key, "/a/\xff.mkv", "2"));
    ASSERT_TRUE(store_->WriteString(key, "/A/\xfe.MKV", "3"));
    // \xff and \xfe differ, so the two names stay apart, and the upper-case spelling with \xff
    // finds the lower-case one.
    EXPECT_EQ(store_->ReadString(key, "/A/\xff.MKV"), "2");
    // Each name is listed once, in the spelling it was first written with.
    EXPECT_EQ(store_->ValueNames(key), (Names{"/A/\xfe.MKV", "/a/\xff.mkv", "/Медиа/Фильм.mkv", "Volume"}));
}

struct TypedCase {
    const char* what;
    std::function<bool(RegistryStore&)> write;
    ValueType type;
    std::optional<int32_t> integer;
    std::optional<std::string> text;
};

TEST_F(RegistryStoreTest, ValuesKeepTheirTypeAndReadAsMissingAsAnotherType)
{
    const TypedCase cases[] = {
        {"integer", [](RegistryStore& s) { return s.WriteInteger("K", "V", -7); }, ValueType::Integer, -7, {}},
        {"string", [](RegistryStore& s) { return s.WriteString("K", "V", "12"); }, ValueType::String, {}, "12"},
        {"expandable string",
         [](RegistryStore& s) { return s.WriteString("K", "V", "$HOME/x", true); },
         ValueType::ExpandString,
         {},
         "$HOME/x"},
        {"empty string", [](RegistryStore& s) { return s.WriteString("K", "V", ""); }, ValueType::String, {}, ""},
        {"largest integer",
         [](RegistryStore& s) { return s.WriteInteger("K", "V", INT32_MAX); },
         ValueType::Integer,
         INT32_MAX,
         {}},
    };
    // Each case overwrites the value of the one before, whatever its type.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.write(*store_));
        // Reads use a different case from the writes, and reading as the other type gives nullopt.
        EXPECT_EQ(store_->TypeOf("k", "v"), c.type);
        EXPECT_EQ(store_->ReadInteger("k", "v"), c.integer);
        EXPECT_EQ(store_->ReadString("k", "v"), c.text);
        // Overwriting with another type leaves a single value, not one per type.
        EXPECT_EQ(store_->ValueNames("K"), Names{"V"});
    }
}

TEST_F(RegistryStoreTest, MissingKeysAndValuesReadAsMissing)
{
    ASSERT_TRUE(store_->CreateKey("Present"));
    for (const char* key : {"Present", "Absent"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store_->ReadInteger(key, "V"), std::nullopt);
        EXPECT_EQ(store_->ReadString(key, "V"), std::nullopt);
        EXPECT_EQ(store_->TypeOf(key, "V"), std::nullopt);
        EXPECT_FALSE(store_->DeleteValue(key, "V"));
        EXPECT_TRUE(store_->ValueNames(key).empty());
        EXPECT_TRUE(store_->SubKeys(key).empty());
    }
    EXPECT_FALSE(store_->KeyExists("Absent"));
    EXPECT_FALSE(store_->DeleteKey("Absent"));
    // The empty path, the root, exists even with nothing in it, and DeleteKey refuses it.
    EXPECT_TRUE(store_->KeyExists(""));
    EXPECT_FALSE(store_->DeleteKey(""));
}

TEST_F(RegistryStoreTest, DeleteValueRemovesOnlyThatValue)
{
    ASSERT_TRUE(store_->WriteInteger("K", "A", 1));
    ASSERT_TRUE(store_->WriteInteger("K", "B", 2));
    EXPECT_TRUE(store_->DeleteValue("k", "a"));
    EXPECT_FALSE(store_->DeleteValue("K", "A"));
    EXPECT_EQ(store_->ValueNames("K"), Names{"B"});
    EXPECT_TRUE(store_->KeyExists("K"));
}

TEST_F(RegistryStoreTest, DeleteKeyTakesItsSubkeysAndValuesAndNothingElse)
{
    // Siblings whose names begin with A followed by a letter or by a character that is special in
    // patterns must survive the deletion of Root\A.
    for (const char* key : {"Root\\A\\B\\C", "Root\\A\\D", "Root\\AB", "Root\\A[", "Root\\A]", "Root\\A.B"})
        ASSERT_TRUE(store_->WriteInteger(key, "V", 1)) << key;
    ASSERT_TRUE(store_->WriteInteger("Root\\A", "V", 1));

    EXPECT_TRUE(store_->DeleteKey("root/a"));
    for (const char* gone : {"Root\\A", "Root\\A\\B", "Root\\A\\B\\C", "Root\\A\\D"})
        EXPECT_FALSE(store_->KeyExists(gone)) << gone;
    // The order matches a comparison of lower-cased names: 'b' sorts after '.', '[' and ']', which
    // it would not in raw bytes, where 'B' comes first.
    EXPECT_EQ(store_->SubKeys("Root"), (Names{"A.B", "A[", "A]", "AB"}));
    for (const char* kept : {"Root\\AB", "Root\\A[", "Root\\A]", "Root\\A.B"})
        EXPECT_EQ(store_->ReadInteger(kept, "V"), 1) << kept;

    // A key made again under the old name starts empty.
    ASSERT_TRUE(store_->CreateKey("Root\\A\\B\\C"));
    // Creating the deep path makes Root\A again as a parent, without its old value V.
    EXPECT_TRUE(store_->ValueNames("Root\\A").empty());
    EXPECT_TRUE(store_->ValueNames("Root\\A\\B\\C").empty());
}

TEST_F(RegistryStoreTest, ChangesSurviveReopening)
{
    ASSERT_TRUE(store_->WriteString("Software\\Orbisk", "VendorSite", "https://example.org"));
    ASSERT_TRUE(store_->WriteInteger("Software\\Orbisk", "Count", 3));
    // Resetting closes the first store, so the reopened one reads only what reached the file.
    store_.reset();
    std::string error;
    auto reopened = RegistryStore::Open(file_, &error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_EQ(reopened->ReadString("software\\orbisk", "vendorsite"), "https://example.org");
    EXPECT_EQ(reopened->ReadInteger("software\\orbisk", "count"), 3);
    EXPECT_EQ(reopened->SubKeys("Software"), Names{"Orbisk"});
}

TEST_F(RegistryStoreTest, ReadOnlyAccessReadsAndRefusesWrites)
{
    ASSERT_TRUE(store_->WriteInteger("K", "V", 5));
    std::string error;
    auto reader = RegistryStore::Open(file_, &error, RegistryStore::Access::ReadOnly);
    ASSERT_TRUE(reader) << error;
    EXPECT_EQ(reader->ReadInteger("K", "V"), 5);
    // Every write call fails, and the read-write store still sees 5.
    EXPECT_FALSE(reader->WriteInteger("K", "V", 6));
    EXPECT_FALSE(reader->CreateKey("Other"));
    EXPECT_FALSE(reader->DeleteKey("K"));
    EXPECT_EQ(store_->ReadInteger("K", "V"), 5);
}

TEST(RegistryStoreOpen, ReadOnlyAccessDoesNotCreateAMissingFile)
{
    ScratchFolder folder;
    const std::string file = folder.File("missing.db");
    std::string error;
    // Read-only access to a path that does not exist fails with a reason and leaves no file
    // behind.
    EXPECT_FALSE(RegistryStore::Open(file, &error, RegistryStore::Access::ReadOnly));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
