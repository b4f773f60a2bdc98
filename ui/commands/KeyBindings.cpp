/*
 * Maps single key combinations to commands, each with an optional argument. The constructor binds
 * every command's default keys. Apply then parses a keys file line by line and inserts its
 * bindings into the same map, returning one message per skipped line. ApplyUserFile feeds the
 * user's keys.conf through Apply and prints the problems to stderr. Find looks up a pressed key,
 * falling back to looser modifier sets.
 */
#include "ui/commands/KeyBindings.h"

#include "platform/registry/Hives.h"
#include "ui/commands/CommandTable.h"

#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>

#include <cstdio>
#include <optional>

namespace {

constexpr qint64 kLargestKeysFile = 1 << 20;  // a keys file is a few lines; more is not one

// The one key of a portable text, or nothing when it names none or a sequence of several.
std::optional<QKeyCombination> OneKey(const QString& text)
{
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // A count other than one rejects multi-key sequences such as "Ctrl+K, Ctrl+C". Key_unknown
    // rejects text that names no key.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) return std::nullopt;
    return sequence[0];
}

}  // namespace

KeyBindings::KeyBindings()
{
    // The "; "-separated defaults are split into sequences, and each non-empty one binds its first
    // key with an empty argument. A command with "" keys binds nothing.
    for (const Command& command : Commands())
        for (const QKeySequence& keys : QKeySequence::listFromString(QString::fromLatin1(command.keys)))
            if (!keys.isEmpty()) bindings_.insert(keys[0], {&command, {}});
}

QStringList KeyBindings::Apply(const QString& text, const QString& fileName)
{
    QStringList problems;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Everything from the first '#' on is a comment.
        const QString line = lines[i].section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty()) continue;
        const QString where = QStringLiteral("%1:%2: ").arg(fileName).arg(i + 1);
        // The key comes first and may itself hold spaces; the first word after it that names a
        // command is the command, and the rest its value.
        const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")));
        // The search starts at the second word, so the key's first word is never taken for a
        // command. In "F5 seek-by 5000", the key is "F5", the command is "seek-by" and the value
        // is "5000".
        qsizetype at = 1;
        while (at < words.size() && !FindCommand(words[at])) ++at;
        if (at == words.size()) {
            // A line of one word has no command at all. Otherwise, the last word is reported as
            // the command that was not found.
            problems << (words.size() == 1 ? where + QStringLiteral("\"%1\" is not \"KEY command\"").arg(line)
                                           : where + QStringLiteral("no command \"%1\"").arg(words.last()));
            continue;
        }
        const QString keyText = words.mid(0, at).join(QLatin1Char(' '));
        const Command* command = FindCommand(words[at]);
        const std::optional<QKeyCombination> key = OneKey(keyText);
        if (!key) {
            problems << where + QStringLiteral("\"%1\" is not a key").arg(keyText);
            continue;
        }
        const QString value = words.mid(at + 1).join(QLatin1Char(' '));
        std::optional<CommandArgument> argument = ArgumentFromText(*command, value);
        if (!argument) {
            problems << where + (value.isEmpty() ? QStringLiteral("\"%1\" needs a value").arg(words[at])
                                                 : QStringLiteral("\"%1\" does not take \"%2\"").arg(words[at], value));
            continue;
        }
        bindings_.insert(*key, {command, std::move(*argument)});
    }
    return problems;
}

QString KeyBindings::UserFilePath()
{
    return QString::fromStdString(UserConfigFolder()) + QStringLiteral("/keys.conf");
}

void KeyBindings::ApplyUserFile()
{
    QFile file(UserFilePath());
    if (!file.exists()) return;
    // An unreadable file, or one over the limit, is skipped whole and only the defaults remain.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestKeysFile) {
        std::fprintf(stderr, "%s: not read, the default keys stay\n", qPrintable(file.fileName()));
        return;
    }
    // Each problem carries the file name and a one-based line number from Apply.
    for (const QString& problem : Apply(QString::fromUtf8(file.read(kLargestKeysFile)), file.fileName()))
        std::fprintf(stderr, "%s, line skipped\n", qPrintable(problem));
}

const KeyBinding* KeyBindings::Find(QKeyCombination key) const
{
    const Qt::KeyboardModifiers held = key.keyboardModifiers();
    // Tries the held modifiers exactly, then only the keypad bit, then everything but the keypad
    // bit, then none. For Ctrl+Right with no Ctrl+Right binding, the tries are Ctrl, none, Ctrl
    // and none, so the plain Right binding (seek-forward) runs.
    for (const Qt::KeyboardModifiers modifiers :
         {held, held & Qt::KeypadModifier, held & ~Qt::KeypadModifier, Qt::KeyboardModifiers()})
        if (auto found = bindings_.constFind(QKeyCombination(modifiers, key.key())); found != bindings_.cend())
            return &*found;
    return nullptr;
}
