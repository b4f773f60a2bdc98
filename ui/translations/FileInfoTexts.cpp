// TfrFileInfo, the file information window: only its caption is translated.
#include "ui/translations/WindowTables.h"

namespace {
using enum Property;

constexpr TranslationEntry kEntries[] = {
    {"TfrFileInfo", Caption, "Информация о файле", "File information"},
};
}  // namespace

constinit const TranslationTable kFileInfoTexts = {"TfrFileInfo", kEntries};
