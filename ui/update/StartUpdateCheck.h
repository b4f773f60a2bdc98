#pragma once
// The update check as the user sees it: starts the check (integration/update/UpdateCheck) and
// shows its verdict: the offer of a newer version; for a manual check also the failure or "no
// newer version" message. They appear centred on the screen of `window` (the primary screen when
// null or gone by then) without an owner; the check ends when they are closed. GUI thread.
#include "integration/update/UpdateCheck.h"

class QWidget;

// False, doing nothing, while another check runs or before the application object exists.
bool StartUpdateCheck(bool manual, QWidget* window);
bool StartUpdateCheck(bool manual, QWidget* window, UpdateCheckSetup setup);
