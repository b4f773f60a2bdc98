// TEForm, the window that says a file could not be opened.
#include "ui/translations/WindowTables.h"

namespace {
using enum Property;

constexpr TranslationEntry kEntries[] = {
    {"TEForm", Caption, "Ошибка", "Error"},
    {"lbls", Caption, "Возможно файл, который вы хотите открыть,  поврежден или недоступен.",
     "The file you want to open may be damaged or unavailable."},
    {"btn_ok", Caption, "OK", ""},
};
}  // namespace

constinit const TranslationTable kErrorTexts = {"TEForm", kEntries};
