#pragma once
// How one playlist row looks: a background strip (the current entry's, or that of even or odd
// rows), the title line "N.  name" and, once the duration is known, a second line with the
// extension on the left and the duration on the right.
#include "playlist/PlayListItem.h"

#include <QLocale>
#include <QPixmap>
#include <QRect>

class QPainter;

// panels: the "Bitmap_panels" picture (strips of 36 at y 0, 38 and 76); when null the strips
// are painted from colours of their own.
void PaintPlaylistRow(QPainter& painter, const QRect& cell, qsizetype index, const TPlayListItem& item, bool current,
                      const QPixmap& panels);

// A duration in days as a time of day in the locale's long time format, without a time zone.
QString FormatDuration(double days, const QLocale& locale = QLocale());
