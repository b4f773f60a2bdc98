#include "playlist/PlaylistInformator.h"

#include "playlist/MediaInfoLibrary.h"

#include <QFileInfo>
#include <QLocale>

namespace {

constexpr int kStreamGeneral = 0;
constexpr int kInfoText = 1;
constexpr int kSearchByName = 0;
constexpr double kMsPerDay = 86'400'000.0;

// MediaInfo writes numbers with a dot; the user's locale is tried first.
double ToNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    return ok ? value : QLocale::c().toDouble(text);
}

}  // namespace

void ExamineEntries(TPlayListItems& ol, void* handle, const std::atomic<bool>& stop)
{
    const MediaInfoFunctions& mi = *MediaInfoLibrary();
    const qsizetype n = ol.Count();
    for (qsizetype i = 0; i < n && !stop.load(); ++i) {
        quint64 generation = 0;
        const std::optional<QString> path = ol.PathToExamine(i, &generation);
        // The library opens with a plain open(): a FIFO put where a listed file was would keep
        // the thread, and the panel's end, waiting.
        if (!path || !QFileInfo(*path).isFile()) continue;
        if (mi.Open(handle, path->toStdWString().c_str()) != 1) continue;
        const wchar_t* text = mi.Get(handle, kStreamGeneral, 0, L"Duration", kInfoText, kSearchByName);
        const double ms = text ? ToNumber(QString::fromWCharArray(text)) : 0;
        mi.Close(handle);
        if (!ol.StoreInfo(i, generation, ms / kMsPerDay)) return;
    }
}

TPlaylistInformator::TPlaylistInformator(TPlayListItems& ObjLst) : ol(ObjLst) { start(QThread::LowPriority); }

TPlaylistInformator::~TPlaylistInformator()
{
    stop_.store(true);
    wait();
}

void TPlaylistInformator::run()
{
    if (!LoadMediaInfoLibrary()) return;
    const MediaInfoFunctions& mi = *MediaInfoLibrary();
    if (!mi.New || !mi.Delete || !mi.Open || !mi.Get || !mi.Close) return;
    void* handle = mi.New();
    while (!stop_.load()) {
        ExamineEntries(ol, handle, stop_);
        if (!stop_.load()) msleep(6);
    }
    mi.Delete(handle);
}
