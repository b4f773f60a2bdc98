/*
 * The entry list's methods, each holding lock_ for its whole body. Readers get copies, so no
 * caller keeps a reference into the list after the lock is released.
 */
#include "playlist/PlayListItems.h"

qsizetype TPlayListItems::Count() const
{
    QMutexLocker locker(&lock_);
    return items_.size();
}

TPlayListItem TPlayListItems::Item(qsizetype i) const
{
    QMutexLocker locker(&lock_);
    // The index is not checked here; the caller keeps it inside the list.
    return items_.at(i);
}

QList<TPlayListItem> TPlayListItems::Items() const
{
    QMutexLocker locker(&lock_);
    // A copy, so the caller can walk it without holding the lock.
    return items_;
}

qsizetype TPlayListItems::Append(TPlayListItem item)
{
    QMutexLocker locker(&lock_);
    items_.append(std::move(item));
    // Counted under the same lock as the append, so it is this entry's index even when the other
    // thread is reading.
    return items_.size() - 1;
}

void TPlayListItems::Clear()
{
    QMutexLocker locker(&lock_);
    items_.clear();
    // Any PathToExamine answer given before this clear now fails in StoreInfo.
    ++generation_;
}

void TPlayListItems::SetPlayed(qsizetype i)
{
    QMutexLocker locker(&lock_);
    // The index is not checked; it must be inside the list.
    items_[i].played = true;
}

void TPlayListItems::SetDuration(qsizetype i, double durationDays)
{
    QMutexLocker locker(&lock_);
    items_[i].duration = durationDays;
}

void TPlayListItems::ClearPlayed()
{
    QMutexLocker locker(&lock_);
    for (TPlayListItem& item : items_) item.played = false;
}

QList<qsizetype> TPlayListItems::Unplayed() const
{
    QMutexLocker locker(&lock_);
    QList<qsizetype> indexes;
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (!items_[i].played) indexes.append(i);
    }
    return indexes;
}

std::optional<QString> TPlayListItems::PathToExamine(qsizetype i, quint64* generation) const
{
    QMutexLocker locker(&lock_);
    if (i < 0 || i >= items_.size() || items_[i].mediainfo) return std::nullopt;
    *generation = generation_;
    return items_[i].FilePath;
}

bool TPlayListItems::StoreInfo(qsizetype i, quint64 generation, double durationDays)
{
    QMutexLocker locker(&lock_);
    // Path of entry 3 read at generation 5, then a clear (6) and new entries: StoreInfo(3, 5, …)
    // fails, so the new entry 3 does not get the old file's duration.
    if (generation != generation_ || i < 0 || i >= items_.size()) return false;
    items_[i].duration = durationDays;
    items_[i].mediainfo = true;
    return true;
}
