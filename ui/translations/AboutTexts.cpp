// TfrmAbout: a window without a caption; the maker's notice and web address stay untranslated.
#include "ui/translations/WindowTables.h"

namespace {
using enum Property;

constexpr TranslationEntry kEntries[] = {
    {"lbl_ver", Caption, "Версия", "Version"},
    {"lbl2", Caption,
     "Программа \"Orbisk\" - универсальный проигрыватель видео и аудио файлов без необходимости "
     "установки различных кодеков.",
     "Orbisk - media player for windows"},
};
}  // namespace

constinit const TranslationTable kAboutTexts = {"TfrmAbout", kEntries};
