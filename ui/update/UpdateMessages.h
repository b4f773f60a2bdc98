#pragma once
// The manual check's message boxes: shown without an owner, centred on the screen, above other
// windows, and not modal; each deletes itself when closed (connect to QObject::destroyed to learn
// of it). In the active language. GUI thread.
class QMessageBox;
class QScreen;

// "Не удалось проверить обновление программы" / "Проверьте подключение к сети", with the error
// icon and an empty caption.
QMessageBox* ShowUpdateFailure(QScreen* screen);
// "Новых версий программы не обнаружено!", no icon, the caption " ".
QMessageBox* ShowNoNewerVersion(QScreen* screen);
