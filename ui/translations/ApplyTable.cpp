/*
 * Walks a translation table and finds each entry's target: the window itself when the control name
 * equals the table's name, otherwise a descendant with that object name. It sets the entry's text
 * for the language as a caption, tool tip, font family, header captions or file dialog filters.
 * After every entry it sends a LanguageChange event to the window.
 */
#include "ui/translations/ApplyTable.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFont>
#include <QWidget>

namespace {

void SetCaption(QObject* target, QWidget* window, const QString& text)
{
    if (target == window) {
        window->setWindowTitle(text);
        return;
    }
    // Buttons, labels and actions carry their caption as "text", QMenu and QGroupBox as "title".
    for (const char* name : {"text", "title"}) {
        // "text" is tried before "title" and the first one present wins; an object with neither is
        // left unchanged.
        if (target->metaObject()->indexOfProperty(name) >= 0) {
            target->setProperty(name, text);
            return;
        }
    }
}

void SetFontFamily(QObject* target, const QString& family)
{
    QVariant font = target->property("font");
    // An object without a font property is skipped; otherwise only the family changes and the rest
    // of the current font stays.
    if (!font.isValid()) return;
    QFont changed = font.value<QFont>();
    changed.setFamily(family);
    target->setProperty("font", changed);
}

void SetColumnCaptions(QObject* target, const QString& lines)
{
    auto* view = qobject_cast<QAbstractItemView*>(target);
    if (!view || !view->model()) return;
    // "Type\nDescription" gives header captions for columns 0 and 1.
    const QStringList captions = lines.split(u'\n');
    for (int column = 0; column < captions.size(); ++column) {
        view->model()->setHeaderData(column, Qt::Horizontal, captions[column]);
    }
}

void SetFilter(QObject* target, const QString& filter)
{
    if (auto* dialog = qobject_cast<QFileDialog*>(target)) dialog->setNameFilters(NameFilters(filter));
}

}  // namespace

QStringList NameFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Parts are taken in description and pattern pairs; an odd last part is dropped, so
    // "M3U|*.m3u|Other" gives only "M3U (*.m3u)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' '));
    }
    return filters;
}

void ApplyTable(QWidget* window, const TranslationTable& table, int language)
{
    for (const TranslationEntry& entry : table.entries) {
        // Named entries belong to no control, so they are not placed here.
        if (entry.property == Property::Named) continue;
        const QString control = QString::fromLatin1(entry.control);
        // A control name that matches the table's name means the window itself.
        QObject* target = control == QLatin1String(table.name) ? window : window->findChild<QObject*>(control);
        if (!target) continue;
        const QString text = TextIn(entry, language);
        switch (entry.property) {
        case Property::Caption: SetCaption(target, window, text); break;
        case Property::Hint: target->setProperty("toolTip", text); break;
        case Property::FontFamily: SetFontFamily(target, text); break;
        case Property::ColumnCaptions: SetColumnCaptions(target, text); break;
        case Property::Filter: SetFilter(target, text); break;
        case Property::Named: break;
        }
    }
    // Windows that place their controls by hand size them again to the new texts.
    QEvent changed(QEvent::LanguageChange);
    // sendEvent delivers the event synchronously, after all the texts are set.
    QCoreApplication::sendEvent(window, &changed);
}
