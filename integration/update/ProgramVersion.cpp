/*
 * Parses and formats four-part versions. ParseVersion cuts the text at its first three dots, and
 * ReadPart turns each piece into a 16-bit value. The running version comes from ORBISK_VERSION;
 * without that macro the text is empty and reads as 0.0.0.0.
 */
#include "integration/update/ProgramVersion.h"

#include <QStringView>

#ifndef ORBISK_VERSION
#define ORBISK_VERSION ""
#endif

namespace {

uint16_t ReadPart(QStringView part)
{
    bool negative = false;
    if (part.startsWith(u'+') || part.startsWith(u'-')) {
        // A '-' negates modulo 65536, so "-1" gives 65535.
        negative = part.front() == u'-';
        part = part.mid(1);
    }
    // Unsigned arithmetic wraps, so the low 16 bits come out whatever the length of the digits.
    uint16_t value = 0;
    for (const QChar c : part) {
        // Reading stops at the first character that is not a digit: "12rc3" gives 12, and an empty
        // part gives 0.
        if (c < u'0' || c > u'9') break;
        // For example, "65537" wraps to 1.
        value = uint16_t(value * 10u + uint16_t(c.unicode() - u'0'));
    }
    return negative ? uint16_t(0u - value) : value;
}

}  // namespace

ProgramVersion ParseVersion(const QString& text)
{
    QStringView parts[4];
    QStringView rest(text);
    // "1.2" gives the parts "1" and "2", then breaks with nothing left, so the result is 1.2.0.0.
    // "1.2.3.4.5" leaves "4.5" as the fourth part, which reads as 4.
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0) {
            parts[i] = rest;
            rest = {};
            break;
        }
        parts[i] = rest.left(dot);
        rest = rest.mid(dot + 1);
    }
    parts[3] = rest;
    return {ReadPart(parts[0]), ReadPart(parts[1]), ReadPart(parts[2]), ReadPart(parts[3])};
}

QString FormatVersion(const ProgramVersion& version)
{
    // Fields are written as unsigned decimals, so a part parsed from "-1" is shown as 65535.
    return QStringLiteral("%1.%2.%3.%4").arg(version.major).arg(version.minor).arg(version.release).arg(version.build);
}

ProgramVersion GetOwnVersion() { return ParseVersion(QStringLiteral(ORBISK_VERSION)); }
