/*
 * Turns the update host's reply body into text, then into the offered version and its list of
 * changes.
 */
#include "integration/update/UpdateReply.h"

#include <QRegularExpression>
#include <QStringDecoder>

QString DecodeReply(const QByteArray& body)
{
    QStringDecoder utf8(QStringDecoder::Utf8);  // skips the byte-order mark by default
    return utf8.decode(body);
}

UpdateReply ReadUpdateReply(const QString& text)
{
    // CR LF is tried before the lone characters, so "a\r\nb" splits into two lines, not three. The
    // static means it is compiled only once.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = text.split(lineBreak);
    UpdateReply reply;
    reply.versionText = lines.value(0);
    reply.version = ParseVersion(reply.versionText);
    // Changes start on the third line; the second line is skipped whatever it holds. A reply with
    // fewer than three lines has no changes.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString change = lines[i].trimmed();
        if (change.isEmpty()) break;
        reply.changes << change;
    }
    return reply;
}
