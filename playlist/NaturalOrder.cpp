#include "playlist/NaturalOrder.h"

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The digit run of `s` starting at `from`: where it ends and where its significant digits begin.
struct DigitRun {
    qsizetype end;
    qsizetype significant;
};

DigitRun RunAt(const QString& s, qsizetype from)
{
    qsizetype end = from;
    while (end < s.size() && IsDigit(s[end])) ++end;
    qsizetype significant = from;
    while (significant < end - 1 && s[significant] == u'0') ++significant;
    return {end, significant};
}

// <0, 0, >0 as the numbers' values compare: longer without leading zeros is larger, else digit by
// digit. No conversion, so runs of any length compare right.
int CompareNumbers(const QString& a, DigitRun ra, const QString& b, DigitRun rb)
{
    const qsizetype lengthA = ra.end - ra.significant, lengthB = rb.end - rb.significant;
    if (lengthA != lengthB) return lengthA < lengthB ? -1 : 1;
    for (qsizetype i = 0; i < lengthA; ++i) {
        const QChar ca = a[ra.significant + i], cb = b[rb.significant + i];
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

}  // namespace

bool NaturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    int zerosTie = 0;  // fewer leading zeros first, when nothing else tells
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const DigitRun ra = RunAt(a, i), rb = RunAt(b, j);
            if (const int order = CompareNumbers(a, ra, b, rb)) return order < 0;
            if (!zerosTie && ra.significant - i != rb.significant - j)
                zerosTie = ra.significant - i < rb.significant - j ? -1 : 1;
            i = ra.end;
            j = rb.end;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    if (zerosTie) return zerosTie < 0;
    return a < b;
}
