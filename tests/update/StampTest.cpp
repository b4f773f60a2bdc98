// The update stamp: the day of the last offer or the version to skip, and what it lets through.
#include "integration/update/UpdateStamp.h"

#include "platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>

namespace {

const ProgramVersion kRunning{3, 4, 5, 6};
const QDate kDay(2026, 12, 12);

// Each test gets a registry database in a fresh temporary folder; mkdtemp replaces the XXXXXX with
// a unique name.
class UpdateStampTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "orbisk_stamp_XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder_ = pattern;
        std::string error;
        store_ = RegistryStore::Open(folder_ + "/registry.db", &error);
        ASSERT_TRUE(store_) << error;
    }
    void TearDown() override
    {
        // The store is closed before its folder is removed.
        store_.reset();
        std::filesystem::remove_all(folder_);
    }
    // Writes the given text directly as the stamp, bypassing WriteUpdateStamp.
    void Store(const std::string& stamp) { store_->WriteString(kUpdateStampKey, kUpdateStampValue, stamp, true); }

    std::string folder_;
    std::unique_ptr<RegistryStore> store_;
};

TEST(DateStamp, IsMonthTimes4096PlusDay)
{
    // 12 * 4096 + 12 = 49164, 1 * 4096 + 1 = 4097 and 2 * 4096 + 29 = 8221; the year plays no
    // part.
    EXPECT_EQ(DateStamp(QDate(2026, 12, 12)), "49164");
    EXPECT_EQ(DateStamp(QDate(2027, 1, 1)), "4097");
    EXPECT_EQ(DateStamp(QDate(2028, 2, 29)), "8221");
}

TEST_F(UpdateStampTest, NoStoreOrNoStampChecks)
{
    // Both a null store and a store without a stamp allow the check.
    EXPECT_TRUE(ShouldAutoCheck(nullptr, kRunning, kDay));
    EXPECT_TRUE(ShouldAutoCheck(store_.get(), kRunning, kDay));
}

TEST_F(UpdateStampTest, DateStampHoldsForTheSameUtcDayOnly)
{
    WriteUpdateStamp(store_.get(), /*skip=*/false, kRunning, kDay);
    EXPECT_EQ(store_->ReadString("Software\\Halvtek", "1"), "49164");
    EXPECT_EQ(store_->TypeOf("Software\\Halvtek", "1"), ValueType::ExpandString);
    EXPECT_FALSE(ShouldAutoCheck(store_.get(), kRunning, kDay));
    // Any other day, earlier or later, lets the check run again.
    EXPECT_TRUE(ShouldAutoCheck(store_.get(), kRunning, kDay.addDays(1)));
    EXPECT_TRUE(ShouldAutoCheck(store_.get(), kRunning, kDay.addDays(-1)));
    // Another version does not matter for a date stamp.
    EXPECT_FALSE(ShouldAutoCheck(store_.get(), {3, 4, 5, 7}, kDay));
}

TEST_F(UpdateStampTest, VersionStampHoldsForTheSameVersionOnly)
{
    WriteUpdateStamp(store_.get(), /*skip=*/true, kRunning, kDay);
    EXPECT_EQ(store_->ReadString(kUpdateStampKey, kUpdateStampValue), "3.4.5.6");
    EXPECT_FALSE(ShouldAutoCheck(store_.get(), kRunning, kDay));
    // A version stamp outlasts days: forty days later it still holds.
    EXPECT_FALSE(ShouldAutoCheck(store_.get(), kRunning, kDay.addDays(40)));
    EXPECT_TRUE(ShouldAutoCheck(store_.get(), {3, 4, 5, 7}, kDay));
    // Any other version, newer or older, lets the check run.
    EXPECT_TRUE(ShouldAutoCheck(store_.get(), {3, 4, 5, 5}, kDay));
}

TEST_F(UpdateStampTest, ForeignStampsLetTheCheckGoAhead)
{
    // Each text matches neither stamp form: an empty text, words, three parts, leading zeros, or a
    // trailing space.
    for (const char* stamp : {"", "garbage", "3.4.5", "003.4.5.6", "49164 "}) {
        Store(stamp);
        EXPECT_TRUE(ShouldAutoCheck(store_.get(), kRunning, kDay)) << "stamp \"" << stamp << "\"";
    }
    store_->WriteInteger(kUpdateStampKey, kUpdateStampValue, 49164);  // of another type: missing
    EXPECT_TRUE(ShouldAutoCheck(store_.get(), kRunning, kDay));
}

TEST_F(UpdateStampTest, WritingReplacesTheOtherKind)
{
    WriteUpdateStamp(store_.get(), true, kRunning, kDay);
    WriteUpdateStamp(store_.get(), false, kRunning, kDay);
    EXPECT_EQ(store_->ReadString(kUpdateStampKey, kUpdateStampValue), "49164");
    WriteUpdateStamp(nullptr, true, kRunning, kDay);  // no store: nothing happens
}

}  // namespace
