/*
 * Edits mimeapps.list as a list of raw lines, so that each line it does not change, including
 * comments, blank lines and carriage returns, comes back byte for byte. Find locates a group's
 * header, the line after its last entry, and a type's line. Entries and SetEntries build on Find,
 * and text joins the lines again, restoring the final newline when the input had one.
 */
#include "integration/associations/MimeAppsList.h"

namespace {

bool IsHeader(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    return trimmed.startsWith('[') && trimmed.endsWith(']');
}

QByteArray GroupName(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    return trimmed.mid(1, trimmed.size() - 2);
}

bool IsEntry(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith('#') && trimmed.contains('=');
}

QByteArray Key(const QByteArray& line) { return line.left(line.indexOf('=')).trimmed(); }

QByteArray Value(const QByteArray& line) { return line.mid(line.indexOf('=') + 1).trimmed(); }

QByteArray EntryLine(const QString& type, const QStringList& ids)
{
    return type.toUtf8() + '=' + ids.join(';').toUtf8() + ';';
}

}  // namespace

MimeAppsList::MimeAppsList(const QByteArray& text)
{
    // Empty text leaves lines_ empty rather than holding one empty line.
    if (text.isEmpty()) return;
    lines_ = text.split('\n');
    endsWithNewline_ = text.endsWith('\n');
    // split leaves an empty last element after a final '\n'; dropping it keeps text from adding a
    // second newline. Example: "a\nb\n" splits to [a, b, ""] and becomes [a, b].
    if (endsWithNewline_) lines_.removeLast();
}

QByteArray MimeAppsList::text() const
{
    QByteArray text = lines_.join('\n');
    if (endsWithNewline_ && !lines_.isEmpty()) text += '\n';
    return text;
}

MimeAppsList::Place MimeAppsList::Find(const QString& group, const QString& type) const
{
    Place place;
    const QByteArray groupName = group.toUtf8();
    const QByteArray key = type.toUtf8();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QByteArray& line = lines_[i];
        if (IsHeader(line)) {
            // The scan stops at the header after the matching group, so only the first group with
            // that name is searched.
            if (place.header >= 0) break;
            if (GroupName(line) == groupName) place.header = place.end = i;
            continue;
        }
        if (place.header < 0 || !IsEntry(line)) continue;
        // end follows each entry line of the group, so after the increment below it points just
        // past the last entry, before any trailing blanks or comments; for a group with no entries
        // it is the line after the header.
        place.end = i;
        // When a key repeats, only its first line is used.
        if (place.entry < 0 && Key(line) == key) place.entry = i;
    }
    if (place.end >= 0) ++place.end;
    return place;
}

QStringList MimeAppsList::Entries(const QString& group, const QString& type) const
{
    const Place place = Find(group, type);
    if (place.entry < 0) return {};
    QStringList ids;
    for (const QByteArray& id : Value(lines_[place.entry]).split(';')) {
        if (!id.trimmed().isEmpty()) ids << QString::fromUtf8(id.trimmed());
    }
    return ids;
}

void MimeAppsList::SetEntries(const QString& group, const QString& type, const QStringList& ids)
{
    const Place place = Find(group, type);
    if (place.entry >= 0) {
        if (ids.isEmpty()) {
            lines_.removeAt(place.entry);
        } else {
            // A line ended by "\r\n" keeps its "\r".
            const bool carriageReturn = lines_[place.entry].endsWith('\r');
            lines_[place.entry] = EntryLine(type, ids) + (carriageReturn ? "\r" : "");
        }
        return;
    }
    if (ids.isEmpty()) return;
    if (place.header >= 0) {
        lines_.insert(place.end, EntryLine(type, ids));
        return;
    }
    // A new group is set off from non-blank content by an empty line, and the file then ends with
    // a newline.
    if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) lines_ << QByteArray();
    lines_ << '[' + group.toUtf8() + ']' << EntryLine(type, ids);
    endsWithNewline_ = true;
}
