/*
 * Each helper forwards to TextDispatcher::Instance(), so the first call of any of them creates the
 * dispatcher, and every window shares its one active language and its list of registered windows.
 */
#pragma once
// Shorthands for the windows: the dispatcher's operations as free functions.
#include "ui/translations/TextDispatcher.h"

inline bool RegisterWindowTexts(QWidget* window, const QString& tableName)
{
    return TextDispatcher::Instance().RegisterWindow(window, tableName);
}
inline bool SetActiveLanguage(int language) { return TextDispatcher::Instance().SetActiveLanguage(language); }
inline int ActiveLanguage() { return TextDispatcher::Instance().ActiveLanguage(); }
inline QString NamedText(const QString& id) { return TextDispatcher::Instance().NamedText(id); }
inline QString TableText(const QString& tableName, const QString& control, Property property)
{
    return TextDispatcher::Instance().Text(tableName, control, property);
}
