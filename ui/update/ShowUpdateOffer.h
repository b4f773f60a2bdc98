#pragma once
// The offer of a newer version. GUI thread.
#include "integration/update/ProgramVersion.h"
#include "integration/update/UpdateReply.h"

#include <QDate>
#include <QString>

#include <functional>

class QScreen;

struct UpdateOfferContext {
    ProgramVersion running;
    std::function<QDate()> todayUtc;  // read when the offer closes, for the date stamp
    QScreen* screen = nullptr;        // where the offer appears; null: the primary screen
};

// Shows the offer of `offer` (UpdateOfferDialog, not modal). When it closes, Download opens the
// vendor's download page, any button writes the update stamp in the settings (the version stamp
// when "skip this version" was ticked, else the date stamp), and then `closed` runs.
void ShowUpdateOffer(const UpdateReply& offer, const UpdateOfferContext& context, std::function<void()> closed = {});
