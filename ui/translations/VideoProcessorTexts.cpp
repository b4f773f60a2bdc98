// TForm_Video, the video processor window.
#include "ui/translations/WindowTables.h"

namespace {
using enum Property;

// The control names match the object names TForm_Video's constructor gives. The entry under the
// table's own name becomes the window title, and lbl2, lbl3 and lbl5 caption the sliders.
constexpr TranslationEntry kEntries[] = {
    {"TForm_Video", Caption, "Видеопроцессор", "Videoparameters"},
    {"btn_cancel", Caption, "Отменить", "Cancel"},
    {"btn_reset", Caption, "Сбросить", "Reset"},
    {"btn_save", Caption, "Сохранить", "Save"},
    {"lbl2", Caption, "Яркость", "Brightness"},
    {"lbl3", Caption, "Контраст", "Contrast"},
    {"lbl5", Caption, "Насыщенность", "Saturation"},
};
}  // namespace

constinit const TranslationTable kVideoProcessorTexts = {"TForm_Video", kEntries};
