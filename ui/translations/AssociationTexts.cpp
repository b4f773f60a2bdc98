// TForm_RegisterFiles, the file association window, with the warning that replaces its top text
// when remembered types lost their association.
#include "ui/translations/WindowTables.h"

namespace {
using enum Property;

// Each entry gives an object name and the property it sets, then the Russian and the English text.
// The lv entry is split at the line break into one caption per column. strRedSave is Named, so
// ApplyTable puts it on no control.
constexpr TranslationEntry kEntries[] = {
    {"TForm_RegisterFiles", Caption, "Orbisk  -  Ассоциация файлов", "Orbisk  -  File associations"},
    {"btn_cancel", Caption, "Отменить", "Cancel"},
    {"btn_ok", Caption, "Сохранить", "Save"},
    {"btn_all", Caption, "Все видео и аудио", "All Video and Audio"},
    {"btn_all_video", Caption, "Все видео", "All Video"},
    {"btn_allAudio", Caption, "Все аудио", "All Audio"},
    {"lbl_hello", Caption,
     "Выберите типы файлов, которые вы хотели бы воспроизводить при помощи Orbisk. Если вы не знаете "
     "или не хотите ничего выбирать - просто нажмите кнопку \"Сохранить\"",
     "Choose the file types you would like to play with Orbisk. If you do not know or do not want to "
     "choose, just press \"Save\""},
    {"lv", ColumnCaptions, "Тип\nОписание", "Type\nDescription"},

    {"strRedSave", Named,
     "Внимание! Некоторые типы файлов теперь не открываются в Orbisk! Чтобы исправить, нажмите "
     "кнопку \"Сохранить\"",
     "Warning! Some file types no longer open in Orbisk! To mend this, press \"Save\""},
};
}  // namespace

// The table's name is also the first entry's control, so that caption becomes the window title.
constinit const TranslationTable kAssociationTexts = {"TForm_RegisterFiles", kEntries};
