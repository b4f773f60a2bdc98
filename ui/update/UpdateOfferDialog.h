#pragma once
// The offer of a newer version: a window of 400 x 370 pixels without a caption, a header picture
// over a patterned background with a white panel holding the new version and the list of changes
// (both plain text), the box "пропустить эту версию" and the buttons "Перейти на страницу
// загрузки" (Download), "Отмена" (Cancel) and the close button, in the active language. It ends with the id of the
// button that closed it; Escape and closing the window count as Cancel. Pressing the left button
// in the top 41 pixels drags it. GUI thread.
#include <QDialog>
#include <QSvgRenderer>

#include <optional>

class QCheckBox;

class UpdateOfferDialog : public QDialog {
    Q_OBJECT
public:
    enum Button { Download = 1, Cancel = 2, Close = 3 };

    UpdateOfferDialog(const QString& versionLabel, const QString& changeList);

    // Whether "пропустить эту версию" was ticked.
    bool SkipThisVersion() const;

    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSvgRenderer header_;
    QSvgRenderer background_;
    QSvgRenderer panelTop_;
    QSvgRenderer panelLine_;
    QSvgRenderer panelBottom_;
    QCheckBox* skip_;
    std::optional<QPoint> grab_;  // where the pointer holds the window, when the window system does not move it
};

// "Версия  " and the version as the reply wrote it.
QString VersionLabelText(const QString& versionText);
// Each change on a line of its own after "●  ".
QString ChangeListText(const QStringList& changes);
