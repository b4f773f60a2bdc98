// UpdateOfferDialog, the offer of a newer version, and the manual check's message boxes.
#include "ui/translations/WindowTables.h"

namespace {
using enum Property;

// The control names match the object names UpdateOfferDialog gives its children; lblTitle and
// lblSkip are created empty and get their only text from here. The Named entries are read through
// NamedText by the version label and by the two message boxes.
constexpr TranslationEntry kEntries[] = {
    {"lblTitle", Caption, "Обнаружена новая версия программы", "A new version of the program is out"},
    {"lblSkip", Caption, "пропустить эту версию", "skip this version"},
    {"btnDownload", Caption, "Перейти на страницу загрузки", "Go to the download page"},
    {"btnCancel", Caption, "Отмена", "Cancel"},

    {"strUpdateVersion", Named, "Версия  ", "Version  "},
    {"strUpdateFailed", Named, "Не удалось проверить обновление программы\nПроверьте подключение к сети",
     "The check for a new version failed\nCheck the network connection"},
    {"strNoNewerVersion", Named, "Новых версий программы не обнаружено!", "No newer version was found!"},
};
}  // namespace

constinit const TranslationTable kUpdateTexts = {"UpdateOfferDialog", kEntries};
