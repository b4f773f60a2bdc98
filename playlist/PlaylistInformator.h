#pragma once
// TPlaylistInformator: a thread, below normal priority, that walks the playlist over and over
// and reads the playing time of every entry not examined yet through libmediainfo. It never
// touches the user interface: rows show a duration the next time they paint. Without the
// library the thread ends at once and durations never appear.
#include "playlist/PlayListItems.h"

#include <QThread>

#include <atomic>

// One pass over ol with a library handle: each entry not examined yet that the library opens
// gets its duration and is marked examined; the rest are left for a later pass. The pass ends
// early when stop is set or the list shrinks or is cleared under it.
void ExamineEntries(TPlayListItems& ol, void* handle, const std::atomic<bool>& stop);

class TPlaylistInformator : public QThread {
    Q_OBJECT
public:
    // Starts at once on ObjLst, which must outlive the thread.
    explicit TPlaylistInformator(TPlayListItems& ObjLst);
    // Asks the thread to end and waits for it (after a library call under way returns).
    ~TPlaylistInformator() override;

protected:
    void run() override;

private:
    TPlayListItems& ol;              // shared with the GUI thread: every access takes the list's own lock
    std::atomic<bool> stop_{false};  // set by the owner's thread, read by this one
};
