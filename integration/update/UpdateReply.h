#pragma once
// The update host's reply, the text of /updates/1.txt: line 1 the offered version (shown as
// written), line 2 unused, then the list of changes, one a line, up to the first line that is
// empty after trimming.
#include "integration/update/ProgramVersion.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct UpdateReply {
    QString versionText;
    ProgramVersion version;
    QStringList changes;  // trimmed
};

// UTF-8, a leading byte-order mark dropped.
QString DecodeReply(const QByteArray& body);

// Lines end at CR LF, and also at a lone LF or CR. A text without line breaks is all line 1.
UpdateReply ReadUpdateReply(const QString& text);
