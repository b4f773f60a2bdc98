// TfrmMain: its caption, the pop-up menu, the button hints, the video area's font, the playlist
// save dialog's filter and its failure message, and the strings the code composes texts from.
#include "ui/translations/WindowTables.h"

namespace {
using enum Property;

// Menu item captions reach their QActions, which are found among the window's descendants. Hint
// entries become tool tips. The TV entry changes only the font family and keeps the rest of the
// current font. The SaveDialog filter becomes the single name filter "M3U playlist (*.m3u)" when
// that object is a QFileDialog. IDS_7 to IDS_9 end with the '|' that separates a filter's
// description from its patterns. The %1 in several Named strings is left for the composing code.
constexpr TranslationEntry kEntries[] = {
    {"TfrmMain", Caption, "Orbisk", "Orbisk"},

    {"N18", Caption, "Открыть файл", "Open file"},
    {"N20", Caption, "Открыть в интернете", "Open Web link"},
    {"N3", Caption, "Настройка", "Settings"},
    {"N7", Caption, "Какие файлы открывать?", "File associations"},
    {"mnOnTOP", Caption, "Поверх всех окон", "ON TOP"},
    {"N8", Caption, "Пропорции изображения", "video aspect ratios"},
    {"N10", Caption, "Сохранять пропорции", "save video aspect ratio"},
    {"N1691", Caption, "4:3 в 16:9", "4:3 to 16:9"},
    {"mnSet100prc", Caption, "Установить оптимальный размер", "Set optimal video size"},
    {"N14", Caption, "Плейлист", "Playlist"},
    {"mnFileInfo", Caption, "Информация о файле", "File information"},
    {"N21", Caption, "Видеодорожка", "Videotrack"},
    {"N1", Caption, "Аудиодорожка", "Audiotrack"},
    {"N2", Caption, "Субтитры", "Subtitles"},
    {"N9", Caption, "Справка и поддержка", "Help and Support"},
    {"N17", Caption, "Проверить обновления", "Check update"},
    {"N6", Caption, "Как пользоваться?", "Help online"},
    {"mnSupport", Caption, "Техническая поддержка", "Support online"},
    {"N5", Caption, "О программе", "About"},
    {"N4", Caption, "Закрыть", "Close"},
    {"mnLang1", Caption, "Русский", ""},
    {"N22", Caption, "English", ""},
    {"Z1", Caption, "Язык", "Language"},

    {"tv_button", Hint, "Вывести на ТВ", "Show on TV"},
    {"hq_button", Hint, "HQ Booster", "HQ Booster"},
    {"AMP_button", Hint, "Усиление звука", "Sound booster"},
    {"load_button", Hint, "Открыть файл", "Open file"},
    {"volume_button", Hint, "Звук", "Sound"},
    {"FullScr_button", Hint, "На весь экран", "Full screen"},
    {"shuffle_button", Hint, "Случайный порядок", "Random order"},
    {"repeat_button", Hint, "Повторить", "Repeat"},
    {"forward_button", Hint, "Следующий", "Next"},
    {"play_button", Hint, "Воспроизвести/Пауза", "Play\\Pause"},
    {"backward_button", Hint, "Предыдущий", "Previous"},
    {"equalizer_button", Hint, "Эквалайзер", "Equalizer"},
    {"video_settings_button", Hint, "Видеопараметры", "Brightness\\Contrast"},
    {"volume_gauge", Hint, "Громкость", "Volume"},

    {"TV", FontFamily, "Calibri", "Tahoma"},
    {"SaveDialog", Filter, "M3U плейлист|*.m3u", "M3U playlist|*.m3u"},

    {"IDS_5", Named, "Недоступно OpenGL ускорение. Функции аппаратной обработки видео не доступны.",
     "Warning! OpenGL is not available: the picture adjustments are off. Please update the graphics drivers."},
    {"IDS_7", Named, "Медиафайлы|", "Mediafiles|"},
    {"IDS_8", Named, "Видеофайлы|", "Video|"},
    {"IDS_9", Named, "Аудиофайлы|", "Audio|"},
    {"IDS_10", Named, "Без субтитров", "No subtitles"},
    {"IDS_13", Named, "Открыть в интернете", "Open WEB Link"},
    {"IDS_14", Named, "Введите адрес потока", "Insert stream url"},
    {"IDS_42", Named, "Вывыести на ТВ", "Show on TV"},  // spelt so by design
    {"IDS_44", Named, "Вернуться с ТВ", "Return from TV"},
    {"strPlaylistOpenHint", Named, "открыть файлы", "Open files"},
    {"strPlaylistAddHint", Named, "Добавить в плейлист", "Add to the playlist"},
    {"strPlaylistSaveHint", Named, "Сохранить плейлист", "Save the playlist"},
    {"strPlaylistNotSaved", Named, "Плейлист не сохранён", "The playlist was not saved"},
    {"strLineBreakInPath", Named, "Путь содержит перевод строки, а в M3U каждый путь занимает одну строку:\n%1",
     "A path holds a line break, while each path of an M3U file takes one line:\n%1"},
    {"strEntriesNotPlayed", Named, "Не удалось воспроизвести записей плейлиста: %1",
     "%1 playlist entries could not be played"},
    {"strSubtitleNotOpened", Named, "Не удалось открыть %1: %2", "%1 could not be opened: %2"},
    {"strSubtitleNoSuchFile", Named, "файл не найден", "no such file"},
    {"strSubtitleCannotRead", Named, "файл не читается", "the file cannot be read"},
    {"strSubtitleTooLarge", Named, "файл слишком велик для субтитров", "the file is too large for subtitles"},
    {"strSubtitleUnknownEncoding", Named, "кодировка текста не распознана",
     "the text encoding could not be recognised"},
    {"strSubtitleInvalidText", Named, "текст не соответствует своей кодировке",
     "the text is not valid in its encoding"},
    {"strSubtitleNotSubtitles", Named, "это не файл субтитров", "not a subtitle file"},
    {"strSubtitleUnreadableStreams", Named, "потоки файла не читаются", "the file's streams could not be read"},
    {"strSubtitleNoSubtitles", Named, "в файле нет субтитров", "the file holds no subtitles"},
    {"strSubtitleUndecodable", Named, "формат субтитров не поддерживается", "the subtitle format cannot be decoded"},
    {"strSubtitleNotVobSubIndex", Named, "это не индекс VobSub", "not a VobSub index"},
    {"strSubtitleNoVideo", Named, "нет открытого видео для субтитров", "no video is open for subtitles"},
    {"strSubtitleTrackTableFull", Named, "список дорожек заполнен", "the track table is full"},
};
}  // namespace

// TfrmMain names both the table and its first entry, so that caption becomes the window title.
constinit const TranslationTable kMainWindowTexts = {"TfrmMain", kEntries};
