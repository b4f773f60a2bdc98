#pragma once
// The offer of a newer version, made from the update host's reply. GUI thread.
#include "integration/update/ProgramVersion.h"

#include <QDate>
#include <QString>

#include <functional>

class QScreen;

struct UpdateOfferContext {
    ProgramVersion running;
    std::function<QDate()> todayUtc;  // read when the offer closes, for the date stamp
    QScreen* screen = nullptr;        // where the offer appears; null: the primary screen
};

// False, showing nothing, unless the reply's version (line 1) is newer than the running one.
// Otherwise shows the offer (UpdateOfferDialog, not modal) and returns true; when it closes,
// Download opens the vendor's download page, any button writes the update stamp in the settings
// (the version stamp when "skip this version" was ticked, else the date stamp), and then `closed`
// runs.
bool ShowUpdateOffer(const QString& reply, const UpdateOfferContext& context, std::function<void()> closed = {});
