/*
 * Reads the whole file into a map keyed by the lower-cased "section\nkey", so String and Integer
 * look names up without regard to case. Load must run before any lookup. It drops earlier values
 * only once the file has opened. Lines before any section header go to the empty section.
 */
#include "audio/dspProfileFile.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace {

std::string EntryName(const QString& section, const QString& key)
{
    // The newline keeps section and key apart, so section "a" with key "bc" and section "ab" with
    // key "c" stay distinct entries.
    return (section.trimmed().toLower() + u'\n' + key.trimmed().toLower()).toStdString();
}

QString Unquoted(QString value)
{
    value = value.trimmed();
    // Quotes are removed only when both ends hold the same mark: "'x'" gives x, while "'x\"" is
    // kept as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

}  // namespace

bool TDCProfileFile::Load(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    values_.clear();
    QString section;
    for (const QString& rawLine : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // "[Audio]" gives "Audio" (close is 6, and 5 characters are taken from 1). With no "]"
            // the rest of the line becomes the name.
            section = line.mid(1, close < 0 ? -1 : close - 1);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without "=", lines whose key would be empty ("=x"), and ";" comment lines
        // even when they contain "=".
        if (equals <= 0 || line.startsWith(u';')) continue;
        QString value = Unquoted(line.mid(equals + 1)).left(qsizetype(kMaxValue));
        // try_emplace leaves an existing entry alone, so the first occurrence of a key wins.
        values_.try_emplace(EntryName(section, line.left(equals)), value.toStdU16String());
    }
    return true;
}

std::optional<std::u16string> TDCProfileFile::String(const std::string& section, const std::string& key) const
{
    const auto found = values_.find(EntryName(QString::fromStdString(section), QString::fromStdString(key)));
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

int32_t TDCProfileFile::Integer(const std::string& section, const std::string& key, int32_t fallback) const
{
    const std::optional<std::u16string> value = String(section, key);
    if (!value) return fallback;
    // "-12abc" keeps "-12" and gives -12. "abc" or a lone "+" leaves a string that is not a
    // number, for which toInt gives 0, not the fallback.
    size_t end = (!value->empty() && (value->front() == u'-' || value->front() == u'+')) ? 1 : 0;
    while (end < value->size() && (*value)[end] >= u'0' && (*value)[end] <= u'9') ++end;
    return QString::fromStdU16String(value->substr(0, end)).toInt();
}
