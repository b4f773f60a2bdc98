// TDSP_Form, the equalizer window. The auto-leveler group and the band labels read the same in
// both languages.
#include "ui/translations/WindowTables.h"

namespace {
using enum Property;

// Every entry here is a Caption, so each text reaches its control through SetCaption, as either
// "text" or "title".
constexpr TranslationEntry kEntries[] = {
    {"TDSP_Form", Caption, "Эквалайзер", "Equalizer"},
    {"grp_amp", Caption, " Auto-Leveler ", ""},
    {"Label1", Caption, "Attack Time", ""},
    {"lbl11", Caption, "Release Time", ""},
    {"Label2", Caption, "MAX Amplification", ""},
    {"chk_AMP", Caption, "Enable", ""},
    {"lbl1", Caption, "60", ""},
    {"lbl2", Caption, "170", ""},
    {"lbl3", Caption, "310", ""},
    {"lbl4", Caption, "600", ""},
    {"lbl5", Caption, "1k", ""},
    {"lbl6", Caption, "3k", ""},
    {"lbl7", Caption, "6k", ""},
    {"lbl8", Caption, "12k", ""},
    {"lbl9", Caption, "14k", ""},
    {"lbl10", Caption, "16k", ""},
    {"btn_reset", Caption, "Сбросить", "Reset"},
    {"btn_cancel", Caption, "Отменить", "Cancel"},
    {"btn_save", Caption, "Сохранить", "Save"},
    {"chk_eq", Caption, "Включен", "On"},
};
}  // namespace

// TDSP_Form is both the table's name and the first entry's control, so that caption is set as the
// window title.
constinit const TranslationTable kEqualizerTexts = {"TDSP_Form", kEntries};
