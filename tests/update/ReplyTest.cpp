// The update host's reply: version line, an unused line, the changes up to the first empty line.
#include "integration/update/UpdateReply.h"

#include "VersionPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateReply, ListEndsAtTheFirstEmptyLine)
{
    // The first line is the version and the second is skipped. Changes are trimmed, so "  Faster
    // start " becomes "Faster start", and "Hidden line" falls after the first empty line.
    const UpdateReply reply =
        ReadUpdateReply("3.4.5.7\r\nnot used\r\n  Faster start \r\nFixed subtitles\r\n\r\nHidden line\r\n");
    EXPECT_EQ(reply.versionText, "3.4.5.7");
    EXPECT_EQ(reply.version, (ProgramVersion{3, 4, 5, 7}));
    EXPECT_EQ(reply.changes, QStringList({"Faster start", "Fixed subtitles"}));
}

TEST(UpdateReply, BlanksCountAsAnEmptyLine)
{
    // The empty second line is the unused line, not a terminator, and " \t " ends the list after
    // One.
    EXPECT_EQ(ReadUpdateReply("3.4.5.7\r\n\r\nOne\r\n \t \r\nTwo").changes, QStringList({"One"}));
}

TEST(UpdateReply, ListRunsToTheEndWithoutAnEmptyLine)
{
    EXPECT_EQ(ReadUpdateReply("3.4.5.7\r\nx\r\nOne\r\nTwo").changes, QStringList({"One", "Two"}));
    // With only the version and the unused line, the list is empty.
    EXPECT_TRUE(ReadUpdateReply("3.4.5.7\r\nx").changes.isEmpty());
}

TEST(UpdateReply, WithoutLineBreaksAllIsTheVersionLine)
{
    // The version is still parsed from the leading dotted numbers, while versionText keeps the
    // whole line.
    const UpdateReply reply = ReadUpdateReply("3.4.5.7 Faster start, fixed subtitles");
    EXPECT_EQ(reply.versionText, "3.4.5.7 Faster start, fixed subtitles");
    EXPECT_EQ(reply.version, (ProgramVersion{3, 4, 5, 7}));
    EXPECT_TRUE(reply.changes.isEmpty());
}

TEST(UpdateReply, LoneLineFeedsAndReturnsBreakLinesToo)
{
    // A lone LF and a lone CR each split lines, so the blank line before Hidden still ends the
    // list.
    for (const char* text : {"3.4.5.7\nx\nOne\nTwo\n\nHidden", "3.4.5.7\rx\rOne\rTwo\r\rHidden"}) {
        const UpdateReply reply = ReadUpdateReply(text);
        EXPECT_EQ(reply.versionText, "3.4.5.7");
        EXPECT_EQ(reply.changes, QStringList({"One", "Two"}));
    }
}

TEST(UpdateReply, DecodesUtf8AndDropsTheByteOrderMark)
{
    // The first three bytes are the UTF-8 byte order mark; DecodeReply drops it so the version
    // line still parses.
    const QString text = DecodeReply(
        "\xEF\xBB\xBF"
        "3.4.5.7\r\n\r\n\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD0\xB5");
    EXPECT_EQ(ReadUpdateReply(text).version, (ProgramVersion{3, 4, 5, 7}));
    EXPECT_EQ(ReadUpdateReply(text).changes, QStringList({QStringLiteral("Новое")}));
}

}  // namespace
