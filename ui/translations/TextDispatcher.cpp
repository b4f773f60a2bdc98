/*
 * Keeps one language for the whole program and a list of windows, each paired with its table.
 * RegisterWindow applies a table at once and records it, SetActiveLanguage re-applies every
 * recorded table, and a window's destroyed signal removes its record. NamedText and Text read the
 * tables directly, so a text the code composes follows a switch only when it is looked up again.
 */
#include "ui/translations/TextDispatcher.h"

#include "ui/translations/ApplyTable.h"
#include "ui/translations/TranslationTable.h"

#include <QWidget>

TextDispatcher& TextDispatcher::Instance()
{
    static TextDispatcher dispatcher;
    return dispatcher;
}

bool TextDispatcher::SetActiveLanguage(int language)
{
    if (language != kRussian && language != kEnglish) return false;
    language_ = language;
    for (const Registered& registered : windows_) ApplyTable(registered.window, *registered.table, language_);
    return true;
}

QString TextDispatcher::NamedText(const QString& id) const
{
    for (const TranslationTable* table : TranslationTables()) {
        for (const TranslationEntry& entry : table->entries) {
            // Names are searched across all tables in TranslationTables order, so when two tables
            // hold the same name the earlier table wins.
            if (entry.property == Property::Named && id == QLatin1String(entry.control)) {
                return TextIn(entry, language_);
            }
        }
    }
    return {};
}

QString TextDispatcher::Text(const QString& tableName, const QString& control, Property property) const
{
    if (const TranslationTable* table = FindTranslationTable(tableName)) {
        for (const TranslationEntry& entry : table->entries) {
            if (entry.property == property && control == QLatin1String(entry.control)) return TextIn(entry, language_);
        }
    }
    return {};
}

bool TextDispatcher::RegisterWindow(QWidget* window, const QString& tableName)
{
    const TranslationTable* table = FindTranslationTable(tableName);
    if (!window || !table) return false;
    // Dropping any earlier record first keeps each window listed once, so only the latest table is
    // re-applied.
    Forget(window);
    windows_.append({window, table});
    connect(window, &QObject::destroyed, this, &TextDispatcher::Forget, Qt::UniqueConnection);
    ApplyTable(window, *table, language_);
    return true;
}

void TextDispatcher::Forget(QObject* window)
{
    windows_.removeIf([window](const Registered& registered) { return registered.window == window; });
}
