#pragma once
// Runs the event loop, where the parser hands its files over, until the parser is gone.
#include "playlist/PlaylistParser.h"

#include <QEventLoop>
#include <QPointer>

inline void WaitForParser(TPlaylistParser* parser)
{
    if (!parser) return;
    // The parser deletes itself only in this thread's event loop, so it cannot go before exec.
    QEventLoop loop;
    QObject::connect(parser, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}
