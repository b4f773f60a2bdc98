#pragma once
// The update check: asks the update host for /updates/1.txt and offers a newer version.
//
// Automatic (at every start): not in an installer's run (an argument containing "install" in any
// letter case), and not when the update stamp says the offer was made today (UTC) or this version
// is to be skipped; up to five attempts, the i-th after a pause of i x 333 ms; silent unless a
// newer version is offered. Manual (the menu item "Проверить обновления"): one attempt, the stamp
// ignored; says when the check failed or found nothing newer.
//
// One check at a time. Each runs its requests on a thread of its own and hands the reply to the
// GUI thread, which shows the offer (ShowUpdateOffer) or the message. A check still running when
// the application object is destroyed is stopped there at once and joined, also in a process that
// never ran its event loop. Start checks on the GUI thread, after the QApplication exists.
#include "integration/update/DownloadText.h"
#include "integration/update/ProgramVersion.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class QWidget;

struct UpdateCheckSetup {
    QString host;                     // the update host setting: a name, or a name and ":port"
    ProgramVersion running;
    QStringList arguments;            // the program's command line
    std::function<QDate()> todayUtc;
    DownloadLimits limits;
    std::chrono::milliseconds attemptPause{333};  // the automatic check's i-th attempt waits i times this
};

// The update host (UpdateHost), GetOwnVersion, the process's arguments, today's date in UTC.
UpdateCheckSetup DefaultUpdateCheckSetup();

// Starts a check; false, doing nothing, while another one runs or before the QApplication exists.
// The offer and the messages appear centred on the screen of `window` (the primary screen when
// null or when it is gone by then); they have no owner.
bool StartUpdateCheck(bool manual, QWidget* window);
bool StartUpdateCheck(bool manual, QWidget* window, UpdateCheckSetup setup);

// Whether a check runs: from its start until its offer or message is closed.
bool UpdateCheckRunning();
