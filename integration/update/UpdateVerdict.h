#pragma once
// What an update check decided, the one answer the user interface shows.
#include "integration/update/UpdateReply.h"

#include <QByteArray>

struct UpdateVerdict {
    enum class Kind {
        NotDue,          // an automatic check that was not to run (installer run, stamp)
        Failed,          // no reply from the update host
        NoNewerVersion,  // the host offers the running version or an older one
        Offer,           // a newer version: `offer` holds it and its changes
    };
    Kind kind = Kind::NotDue;
    UpdateReply offer;
};

// The verdict on the update host's reply body for the running version.
UpdateVerdict JudgeReply(const QByteArray& body, const ProgramVersion& running);
