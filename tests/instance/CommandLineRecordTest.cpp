// The record reader on bytes a peer could send: every count is checked against the bytes before
// anything is allocated, and nothing past the size bound is buffered.
#include "platform/instance/CommandLineRecord.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>

namespace {

QByteArray Number(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

struct ReadCase {
    const char* name;
    QByteArray bytes;
    std::optional<quint32> tag;  // nothing: incomplete, wait for more
    QStringList arguments;
    qint64 consumed;
};

void PrintTo(const ReadCase& read, std::ostream* os) { *os << read.name; }

const QByteArray kRecord = EncodeCommandLineRecord(kCommandLineTag, {"/usr/bin/orbisk", "", "\u00e9t\u00e9.ogg"});

const ReadCase kReadCases[] = {
    {"WholeRecord", kRecord, kCommandLineTag, {"/usr/bin/orbisk", "", "\u00e9t\u00e9.ogg"}, kRecord.size()},
    {"RecordAndMore", kRecord + "xyz", kCommandLineTag, {"/usr/bin/orbisk", "", "\u00e9t\u00e9.ogg"}, kRecord.size()},
    {"HalfARecord", kRecord.left(kRecord.size() / 2), std::nullopt, {}, 0},
    {"ThreeBytes", "\0\1\7", std::nullopt, {}, 0},
    {"OtherTagAlone", Number(5) + Number(0xFFFFFFFF), 5, {}, 4},
    {"NullString", Number(kCommandLineTag) + Number(1) + Number(0xFFFFFFFF), kCommandLineTag, {QString()}, 12},
    // Four billion strings announced in twelve bytes.
    {"HugeCount", Number(kCommandLineTag) + Number(0xFFFFFFF0) + Number(0), 0, {}, 12},
    {"HugeString", Number(kCommandLineTag) + Number(1) + Number(0xFFFFFFF0) + "ab", 0, {}, 14},
    {"OddStringLength", Number(kCommandLineTag) + Number(1) + Number(3) + "abc", 0, {}, 15},
    {"StringPastTheBound", Number(kCommandLineTag) + Number(1) + Number(2 * kMaxCommandLineRecordBytes), 0, {}, 12},
    // A string that fits the bound alone but not with the record around it: read up to the bound.
    {"RecordPastTheBound",
     Number(kCommandLineTag) + Number(1) + Number(kMaxCommandLineRecordBytes) +
         QByteArray(kMaxCommandLineRecordBytes, 'a'),
     0,
     {},
     kMaxCommandLineRecordBytes + 1},
};

class ReadRecordTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadRecordTest, ReadsCompleteRecordsAndRejectsWhatCannotBeOne)
{
    QByteArray bytes = GetParam().bytes;
    QBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    const auto record = ReadCommandLineRecord(device);
    ASSERT_EQ(record.has_value(), GetParam().tag.has_value());
    EXPECT_EQ(device.pos(), GetParam().consumed);
    if (!record) return;
    EXPECT_EQ(record->tag, *GetParam().tag);
    EXPECT_EQ(record->arguments, GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadRecordTest, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
