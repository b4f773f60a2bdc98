// TForm_RegisterFiles, the file association window, with the warning that replaces its top text
// when remembered types lost their association.
#include "ui/translations/WindowTables.h"

namespace {
using enum Property;

constexpr TranslationEntry kEntries[] = {
    {"TForm_RegisterFiles", Caption, "Orbisk  -  Ассоциация файлов", "Orbisk  -  File assotiation"},
    {"btn_cancel", Caption, "Отменить", "Cancel"},
    {"btn_ok", Caption, "Сохранить", "Save"},
    {"btn_all", Caption, "Все видео и аудио", "All Video and Audio"},
    {"btn_all_video", Caption, "Все видео", "All Video"},
    {"btn_allAudio", Caption, "Все аудио", "All Audio"},
    {"lbl_hello", Caption,
     "Выберите типы файлов, которые вы хотели бы воспроизводить при помощи Orbisk. Если вы не знаете "
     "или не хотите ничего выбирать - просто нажмите кнопку \"Сохранить\"",
     "Please select filetypes..."},
    {"lv", ColumnCaptions, "Тип\nОписание", "Type\nInfo"},

    {"strRedSave", Named,
     "Внимание! Некоторые типы файлов теперь не открываются в Orbisk! Чтобы исправить, нажмите "
     "кнопку \"Сохранить\"",
     "Warning!"},
};
}  // namespace

constinit const TranslationTable kAssociationTexts = {"TForm_RegisterFiles", kEntries};
