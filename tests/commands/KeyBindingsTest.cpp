/*
 * Tests KeyBindings: the defaults taken from the command table, how a key with extra modifiers
 * falls back to a binding, and applying a keys file whose lines bind one key combination to a
 * command and an optional value. Apply returns one problem text per refused line, prefixed with
 * the file name and one-based line number, and a refused line changes no binding.
 */
#include "ui/commands/CommandTable.h"
#include "ui/commands/KeyBindings.h"

#include <QKeySequence>
#include <gtest/gtest.h>

#include <string>

namespace {

// Name of the command bound to key, or an empty string when Find returns null.
std::string Bound(const KeyBindings& keys, QKeyCombination key)
{
    const KeyBinding* binding = keys.Find(key);
    return binding ? binding->command->name : "";
}

TEST(KeyBindingsTest, TheDefaultsAreTheTablesAndModifiersNoBindingNamesAreLetGoOf)
{
    const KeyBindings keys;
    // Modifiers with no binding of their own are let go: Shift+Space falls back to Space, and Ctrl
    // with the keypad's Minus to the keypad's Minus. Plus is bound only with the keypad modifier,
    // so plain Plus and Shift+Plus stay unbound.
    const struct {
        QKeyCombination key;
        const char* command;
    } cases[] = {
        {Qt::Key_Space, "play-pause"},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Space), "play-pause"},
        {Qt::Key_Return, "full-screen"},
        {QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter), "full-screen"},
        {QKeyCombination(Qt::KeypadModifier, Qt::Key_Left), "seek-backward"},
        {QKeyCombination(Qt::KeypadModifier, Qt::Key_Plus), "volume-up"},
        {QKeyCombination(Qt::KeypadModifier | Qt::ControlModifier, Qt::Key_Minus), "volume-down"},
        {Qt::Key_Plus, ""},  // only the keypad's
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Plus), ""},
        {Qt::Key_P, "playlist"},
        {Qt::Key_Q, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bound(keys, c.key), c.command) << QKeySequence(c.key).toString().toStdString();
}

TEST(KeyBindingsTest, AKeysFileOverridesTheDefaultsAndItsBadLinesAreSaidAndSkipped)
{
    KeyBindings keys;
    const QStringList problems = keys.Apply(QStringLiteral("# my keys\n"
                                                           "\n"
                                                           "Space playlist   # instead of pausing\n"
                                                           "Space\n"
                                                           "F5 no-such-command\n"
                                                           "Ctrl+Nothing stop\n"
                                                           "Ctrl+K, Ctrl+L stop\n"
                                                           "  Ctrl+Right   next\n"),
                                            QStringLiteral("keys.conf"));
    EXPECT_EQ(Bound(keys, Qt::Key_Space), "playlist");
    EXPECT_EQ(Bound(keys, QKeyCombination(Qt::ControlModifier, Qt::Key_Right)), "next");
    EXPECT_EQ(Bound(keys, Qt::Key_Right), "seek-forward") << "the other defaults stay";
    // The failed F5 line must not leave a binding behind.
    EXPECT_EQ(Bound(keys, Qt::Key_F5), "");
    ASSERT_EQ(problems.size(), 4) << problems.join(" | ").toStdString();
    // Problems come in line order, each starting "keys.conf:N: ".
    for (const auto& [i, line] : {std::pair{0, 4}, std::pair{1, 5}, std::pair{2, 6}, std::pair{3, 7}})
        EXPECT_TRUE(problems[i].startsWith(QStringLiteral("keys.conf:%1: ").arg(line))) << problems[i].toStdString();
    EXPECT_TRUE(problems[1].contains("no-such-command"));
    EXPECT_TRUE(problems[2].contains("Ctrl+Nothing"));
}

TEST(KeyBindingsTest, ACommandGivenAValueTakesItsKindOnly)
{
    KeyBindings keys;
    // seek-by takes a number, open the rest of the line as text with its spaces, and stop no
    // value. Refused, in this order: a missing number, "ten", "inf", a value given to stop, and
    // open without one.
    const QStringList problems =
        keys.Apply(QStringLiteral("Ctrl+Right seek-by 10000\n"
                                  "Ctrl+Left seek-by -2.5\n"
                                  "F2 open /music/my list.m3u\n"
                                  "F3 seek-by\n"
                                  "F4 seek-by ten\n"
                                  "F6 stop now\n"
                                  "F7 open\n"
                                  "F8 seek-by inf\n"));
    const auto argument = [&](QKeyCombination key) {
        const KeyBinding* binding = keys.Find(key);
        // The text "unbound" marks a missing binding, so a wrong value and no binding fail
        // differently.
        return binding ? binding->argument : CommandArgument(QStringLiteral("unbound"));
    };
    EXPECT_EQ(argument(QKeyCombination(Qt::ControlModifier, Qt::Key_Right)), CommandArgument(10000.0));
    EXPECT_EQ(argument(QKeyCombination(Qt::ControlModifier, Qt::Key_Left)), CommandArgument(-2.5));
    EXPECT_EQ(argument(Qt::Key_F2), CommandArgument(QStringLiteral("/music/my list.m3u")));
    ASSERT_EQ(problems.size(), 5) << problems.join(" | ").toStdString();
    EXPECT_TRUE(problems[0].contains("needs a value")) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains("\"ten\"")) << problems[1].toStdString();
    EXPECT_TRUE(problems[2].contains("\"now\"")) << problems[2].toStdString();
    for (const char* key : {"F3", "F4", "F6", "F7", "F8"})
        EXPECT_EQ(Bound(keys, QKeySequence(QString::fromLatin1(key))[0]), "") << key;
}

}  // namespace
