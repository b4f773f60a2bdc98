/*
 * Turns the entry's fields into desktop-entry text. String values take the format's backslash
 * escapes. The program path is first quoted as one Exec argument, and the string escapes are
 * applied over that quoting.
 */
#include "integration/associations/DesktopEntry.h"

#include <algorithm>

namespace {

// The escapes every string value of the file takes (applied after the Exec quoting).
QString EscapedString(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace

QString ExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool quote = argument.isEmpty() ||
                       std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
    QString written = quote ? "\"" : "";
    for (const QChar c : argument) {
        // Example: /tmp/a b$c is quoted for its space and becomes "/tmp/a b\$c", whose backslash
        // EscapedString then doubles to give "/tmp/a b\\$c".
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) written += '\\';
        written += c;
        // '%' is doubled whether or not the argument is quoted, since a single '%' in Exec starts
        // a field code such as %F.
        if (c == '%') written += '%';
    }
    if (quote) written += '"';
    return EscapedString(written);
}

QByteArray DesktopEntryText(const DesktopEntryFields& fields)
{
    QString text =
        "[Desktop Entry]\n"
        "Type=Application\n";
    text += "Name=" + EscapedString(fields.name) + '\n';
    text += "Icon=" + EscapedString(fields.icon) + '\n';
    text += "Exec=" + ExecArgument(fields.program) + " %F\n";
    // The list always ends with ';', so an empty list gives "MimeType=;".
    text += "MimeType=" + fields.mimeTypes.join(';') + ";\n";
    text += "Categories=AudioVideo;Player;\n";
    return text.toUtf8();
}
