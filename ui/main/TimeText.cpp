/*
 * Formats a time in days as hours, then two-digit minutes and seconds.
 */
#include "ui/main/TimeText.h"

#include <cmath>

QString TimeText(double days)
{
    // The 1e-6 stops a value a hair below a whole second from flooring down; hours never wrap, so
    // 1.5 days gives 36:00:00.
    const qint64 seconds = qint64(std::floor(days * 86400.0 + 1e-6));
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
