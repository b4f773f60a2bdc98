#pragma once
// The update check: asks the update host for /updates/1.txt and decides whether to offer a newer
// version (UpdateVerdict); ui/update/StartUpdateCheck shows the verdict.
//
// Automatic (at every start): not in an installer's run (an argument containing "install" in any
// letter case), and not when the update stamp says the offer was made today (UTC) or this version
// is to be skipped; up to five attempts, the i-th after a pause of i x 333 ms. Manual (the menu
// item "Проверить обновления"): one attempt, the stamp ignored.
//
// One check at a time: from BeginUpdateCheck until EndUpdateCheck, which whoever shows the verdict
// calls once the user closed it. Each check runs its requests on a thread of its own and hands the
// verdict to the GUI thread. A check still running when the application object is destroyed is
// stopped there at once and joined, also in a process that never ran its event loop. Start checks
// on the GUI thread, after the application object exists.
#include "integration/update/DownloadText.h"
#include "integration/update/ProgramVersion.h"
#include "integration/update/UpdateVerdict.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

struct UpdateCheckSetup {
    QString host;  // the update host setting: a name, or a name and ":port"
    ProgramVersion running;
    QStringList arguments;  // the program's command line
    std::function<QDate()> todayUtc;
    DownloadLimits limits;
    std::chrono::milliseconds attemptPause{333};  // the automatic check's i-th attempt waits i times this
};

// The update host (UpdateHost), GetOwnVersion, the process's arguments, today's date in UTC.
UpdateCheckSetup DefaultUpdateCheckSetup();

// Starts a check; false, doing nothing, while another one runs or before the application object
// exists. `decided` gets the verdict on the GUI thread.
bool BeginUpdateCheck(bool manual, UpdateCheckSetup setup, std::function<void(const UpdateVerdict&)> decided);
// The verdict was shown and closed (or there was nothing to show): the next check may start.
void EndUpdateCheck();

// Whether a check runs: from its start until EndUpdateCheck.
bool UpdateCheckRunning();
