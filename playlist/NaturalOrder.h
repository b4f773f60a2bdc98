#pragma once
// The order a file manager lists names in: runs of digits compare as numbers ("film2" before
// "film10"), letters without regard to case ("a.mkv" before "B.mkv"). Our own rule rather than a
// collator's, so that the order is the same whatever locale the player runs in.
#include <QString>

// True when `a` comes before `b`. Names equal but for case or leading zeros still have an order,
// so that a sort is the same every time.
bool NaturalLess(const QString& a, const QString& b);
