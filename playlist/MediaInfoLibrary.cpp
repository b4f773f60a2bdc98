/*
 * Opens the library once under a mutex, fills one static table of entry points, then publishes it
 * through an atomic pointer that MediaInfoLibrary reads without the lock.
 */
#include "playlist/MediaInfoLibrary.h"

#include <QFile>

#include <atomic>
#include <dlfcn.h>
#include <mutex>

namespace {

std::mutex loadLock;
MediaInfoFunctions functions;
std::atomic<const MediaInfoFunctions*> loaded{nullptr};

template <typename Function>
void Resolve(void* module, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(module, name));
}

}  // namespace

bool LoadMediaInfoLibrary(const QString& path)
{
    std::lock_guard guard(loadLock);
    // After a success, any later call returns true at once, even with another path.
    if (loaded.load()) return true;
    // The module stays loaded for the life of the process.
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    // A failed open publishes nothing, so a later call can try again.
    if (!module) return false;
    Resolve(module, "MediaInfo_New", functions.New);
    Resolve(module, "MediaInfo_Delete", functions.Delete);
    Resolve(module, "MediaInfo_Open", functions.Open);
    Resolve(module, "MediaInfo_Close", functions.Close);
    Resolve(module, "MediaInfo_Inform", functions.Inform);
    Resolve(module, "MediaInfo_GetI", functions.GetI);
    Resolve(module, "MediaInfo_Get", functions.Get);
    Resolve(module, "MediaInfo_Option", functions.Option);
    Resolve(module, "MediaInfo_State_Get", functions.State_Get);
    Resolve(module, "MediaInfo_Count_Get", functions.Count_Get);
    // Published last, so a caller that sees the pointer also sees every entry point filled.
    loaded.store(&functions);
    return true;
}

const MediaInfoFunctions* MediaInfoLibrary() { return loaded.load(); }
