#pragma once
// Puts a table's texts of one language on a window and its controls (the Qt side of Property).
#include "ui/translations/TranslationTable.h"

#include <QStringList>

class QWidget;

// Controls are found by object name among all the window's descendants, QActions included;
// entries whose control the window lacks are skipped.
void ApplyTable(QWidget* window, const TranslationTable& table, int language);

// A Filter text as Qt name filters: "M3U playlist|*.m3u|Any|*.a;*.b" gives
// {"M3U playlist (*.m3u)", "Any (*.a *.b)"}.
QStringList NameFilters(const QString& filter);
