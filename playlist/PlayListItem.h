#pragma once
// One playlist entry.
#include <QString>

struct TPlayListItem {
    QString FilePath;        // the local path or stream address exactly as it was added
    QString name;            // the row title: the playlist's title for it, else the file name
                             // without folder and last extension, or a stream's last path part
    QString ext;             // extension without its dot, in the path's own letter case
    bool played = false;     // started by Play since the last ClearHaveToPlay
    bool mediainfo = false;  // the informator has read the file's information, or leaves it
                             // alone (a stream: its length comes from the engine)
    double duration = 0;     // playing time in days; 0 until known
};
