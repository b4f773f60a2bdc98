#pragma once
// The playlist's owning list of entries, shared by the GUI thread (which appends, clears, marks
// and paints) and the informator thread (which reads paths and stores durations). Every access
// takes the lock; the informator's slow library calls happen between two accesses, so a clear
// in between is noticed through the generation, which every clear advances.
#include "playlist/PlayListItem.h"

#include <QList>
#include <QMutex>

#include <optional>

class TPlayListItems {
public:
    qsizetype Count() const;
    // A copy of entry i; i must be inside the list.
    TPlayListItem Item(qsizetype i) const;
    QList<TPlayListItem> Items() const;
    // Returns the new entry's index.
    qsizetype Append(TPlayListItem item);
    void Clear();

    void SetPlayed(qsizetype i);
    // Entry i's playing time, from the engine; i must be inside the list.
    void SetDuration(qsizetype i, double durationDays);
    void ClearPlayed();
    // Indexes of the entries not played yet, in list order.
    QList<qsizetype> Unplayed() const;

    // For the informator. The path of entry i when it is still to be examined, with the list's
    // generation; nullopt when i is outside the list or the entry was examined.
    std::optional<QString> PathToExamine(qsizetype i, quint64* generation) const;
    // Stores entry i's duration and marks it examined. False, storing nothing, when the list
    // was cleared since PathToExamine or holds fewer than i + 1 entries.
    bool StoreInfo(qsizetype i, quint64 generation, double durationDays);

private:
    mutable QMutex lock_;
    QList<TPlayListItem> items_;  // lock_
    quint64 generation_ = 0;      // lock_
};
