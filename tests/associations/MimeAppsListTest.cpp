// The mimeapps.list editor: one line changes or is added, every other byte stays.
#include "integration/associations/MimeAppsList.h"

#include <gtest/gtest.h>

namespace {

// One edit: the text before, the group and type key to set, the ids to set them to, and the exact
// text expected after; name labels the case.
struct EditCase {
    const char* name;
    const char* before;
    const char* group;
    const char* type;
    QStringList ids;
    const char* after;
};

// Traced by the cases: a missing group is appended after a blank line, and a file without a final
// newline gets one first. A new key goes right after the group's last entry, before a blank line
// or comment. An existing line is rewritten in place as type=ids; keeping its CRLF end. An empty
// id list removes the line or, when absent, changes nothing. Only the first group of a name is
// edited, and a commented-out line is not an entry.
const EditCase kEdits[] = {
    {"EmptyFileGetsTheGroup",
     "",
     "Default Applications",
     "video/x-matroska",
     {"Orbisk.Video.desktop"},
     "[Default Applications]\nvideo/x-matroska=Orbisk.Video.desktop;\n"},
    {"MissingGroupAppendedAfterABlankLine",
     "# mine\n[Added Associations]\ntext/plain=gedit.desktop;\n",
     "Default Applications",
     "video/mp4",
     {"a.desktop", "b.desktop"},
     "# mine\n[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\nvideo/mp4=a.desktop;b.desktop;\n"},
    {"FileWithoutFinalNewline",
     "[Other]\nk=v",
     "Default Applications",
     "video/mp4",
     {"a.desktop"},
     "[Other]\nk=v\n\n[Default Applications]\nvideo/mp4=a.desktop;\n"},
    {"NewKeyAfterTheGroupsLastEntryBeforeTheNextGroupsComment",
     "[Default Applications]\ntext/plain=gedit.desktop\n\n# next\n[Added Associations]\nx/y=z;\n",
     "Default Applications",
     "video/mp4",
     {"a.desktop"},
     "[Default Applications]\ntext/plain=gedit.desktop\nvideo/mp4=a.desktop;\n\n# next\n[Added Associations]\nx/y=z;\n"},
    {"ExistingLineReplacedInPlace",
     "[Default Applications]\nvideo/mp4 = vlc.desktop\r\nimage/png=eog.desktop\n",
     "Default Applications",
     "video/mp4",
     {"a.desktop", "vlc.desktop"},
     "[Default Applications]\nvideo/mp4=a.desktop;vlc.desktop;\r\nimage/png=eog.desktop\n"},
    {"EmptyListRemovesTheLine",
     "[Default Applications]\nvideo/mp4=a.desktop;\nimage/png=eog.desktop\n",
     "Default Applications",
     "video/mp4",
     {},
     "[Default Applications]\nimage/png=eog.desktop\n"},
    {"EmptyListOfAMissingLineChangesNothing",
     "[Default Applications]\nimage/png=eog.desktop",
     "Default Applications",
     "video/mp4",
     {},
     "[Default Applications]\nimage/png=eog.desktop"},
    {"SameKeyInAnotherGroupUntouched",
     "[Added Associations]\nvideo/mp4=b.desktop;\n[Default Applications]\n",
     "Default Applications",
     "video/mp4",
     {"a.desktop"},
     "[Added Associations]\nvideo/mp4=b.desktop;\n[Default Applications]\nvideo/mp4=a.desktop;\n"},
    {"OnlyTheFirstGroupOfThatNameIsEdited",
     "[Default Applications]\nvideo/mp4=b.desktop;\n[Default Applications]\nvideo/mp4=c.desktop;\n",
     "Default Applications",
     "video/mp4",
     {"a.desktop"},
     "[Default Applications]\nvideo/mp4=a.desktop;\n[Default Applications]\nvideo/mp4=c.desktop;\n"},
    {"ACommentNamingTheTypeIsNoEntry",
     "[Default Applications]\n# video/mp4=old.desktop\n",
     "Default Applications",
     "video/mp4",
     {"a.desktop"},
     "[Default Applications]\nvideo/mp4=a.desktop;\n# video/mp4=old.desktop\n"},
};

// gtest calls this, so a failing case shows its name.
void PrintTo(const EditCase& edit, std::ostream* out) { *out << edit.name; }

class MimeAppsListEdit : public testing::TestWithParam<EditCase> {};

TEST_P(MimeAppsListEdit, ChangesOneLineOnly)
{
    const EditCase& edit = GetParam();
    MimeAppsList list(edit.before);
    list.SetEntries(edit.group, edit.type, edit.ids);
    EXPECT_EQ(list.text().toStdString(), std::string(edit.after));
    // Parsing the result again must return exactly the ids set, which for an empty list means no
    // entries.
    EXPECT_EQ(MimeAppsList(list.text()).Entries(edit.group, edit.type), edit.ids);
}

// Each case's test name is its name field, so names must be valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, MimeAppsListEdit, testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MimeAppsList, UntouchedTextReadsBackByteForByte)
{
    // Non-ASCII bytes, CRLF ends, a blank line and spaces around = and ; must all come back
    // unchanged when nothing is edited.
    const QByteArray text =
        "\xEF\xBB\xBF# \xD1\x84\r\n[Default Applications]\r\n  video/mp4 =  a.desktop ; b.desktop\r\n\r\n";
    EXPECT_EQ(MimeAppsList(text).text(), text);
}

TEST(MimeAppsList, EntriesAreTrimmedAndSkipEmptyItems)
{
    const MimeAppsList list("[Default Applications]\r\nvideo/mp4 =  a.desktop ;; b.desktop\r\n");
    // Ids are trimmed and the empty item between ;; is skipped. A key in another group, or a
    // prefix of the type, reads as nothing, so keys match whole.
    EXPECT_EQ(list.Entries("Default Applications", "video/mp4"), (QStringList{"a.desktop", "b.desktop"}));
    EXPECT_TRUE(list.Entries("Added Associations", "video/mp4").isEmpty());
    EXPECT_TRUE(list.Entries("Default Applications", "video/mp").isEmpty());
}

}  // namespace
