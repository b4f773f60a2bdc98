#pragma once
// One playlist entry.
#include <QString>

struct TPlayListItem {
    QString FilePath;        // the path exactly as it was added
    QString name;            // file name without folder and last extension: the row title
    QString ext;             // extension without its dot, in the path's own letter case
    bool played = false;     // started by Play since the last ClearHaveToPlay
    bool mediainfo = false;  // the informator has read the file's information
    double duration = 0;     // playing time in days; 0 until known
};
