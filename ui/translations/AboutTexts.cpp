// TfrmAbout: a window without a caption; the maker's notice and web address stay untranslated.
#include "ui/translations/WindowTables.h"

namespace {
using enum Property;

constexpr TranslationEntry kEntries[] = {
    {"lbl_ver", Caption, "Версия", "Version"},
    {"lbl2", Caption,
     "Программа \"Orbisk\" - универсальный проигрыватель видео и аудио файлов для Linux без "
     "необходимости установки различных кодеков.",
     "Orbisk - a player of video and audio files for Linux that needs no codecs installed."},
};
}  // namespace

constinit const TranslationTable kAboutTexts = {"TfrmAbout", kEntries};
