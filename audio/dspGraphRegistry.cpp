/*
 * Keeps a process-wide map from cookie to graph name behind one mutex, so Register, Revoke and
 * NameOf can be called from any thread. NameOf returns a copy of the name taken under the lock.
 */
#include "audio/dspGraphRegistry.h"

#include <cstdio>
#include <map>
#include <mutex>

#include <unistd.h>

namespace GraphRegistry {
namespace {

std::mutex& TableLock()
{
    static std::mutex lock;
    return lock;
}

std::map<uint32_t, std::string>& Table()
{
    static std::map<uint32_t, std::string> table;
    return table;
}

}  // namespace

uint32_t Register(IFilterGraph* graph)
{
    char name[64];
    std::snprintf(name, sizeof name, "FilterGraph %p pid %x!", static_cast<void*>(graph), unsigned(getpid()));
    std::lock_guard lock(TableLock());
    static uint32_t lastCookie = 0;
    // The counter only advances under the lock. On wrapping to 0 it advances once more, so 0 is
    // never handed out.
    const uint32_t cookie = ++lastCookie == 0 ? ++lastCookie : lastCookie;
    Table()[cookie] = name;
    return cookie;
}

void Revoke(uint32_t cookie)
{
    std::lock_guard lock(TableLock());
    Table().erase(cookie);
}

std::string NameOf(uint32_t cookie)
{
    std::lock_guard lock(TableLock());
    const auto found = Table().find(cookie);
    return found == Table().end() ? std::string() : found->second;
}

}  // namespace GraphRegistry
