#pragma once
// TComponentMonitors: the main window's monitor watcher. It counts the dark display outputs
// (connected, not part of the desktop), attaches the first of them to the desktop for TV output
// and detaches it again, and reports changes of the monitor configuration. GUI thread only.
#include "platform/displays/DisplayBackend.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class TComponentMonitors : public QObject {
    Q_OBJECT
public:
    TComponentMonitors(QObject* owner, std::unique_ptr<DisplayBackend> backend);

    // Number of dark outputs.
    uint32_t GetDarkMonitors();
    // Attaches the first dark output; its name, or empty when nothing was attached.
    QString ExpandDesktop();
    // Detaches that output; nothing for an empty name.
    void unExpandDesktop(const QString& deviceName);

signals:
    void OnArrival();  // a display was plugged in
    void OnRemove();   // a display was unplugged
    void OnDispCh();   // the desktop's monitors changed (Qt's screen list is current by then)

private:
    std::unique_ptr<DisplayBackend> backend_;
    QString fAddedMonitor;
};
