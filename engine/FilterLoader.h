#pragma once
// Loading filter objects straight from their module files, without any registration: the module
// is opened with dlopen and asked for the class through its exported DllGetClassObject.
#include "platform/dshow/FilterInterfaces.h"

#include <cstdint>
#include <string>

// Handle of a loaded module; 0 = not loaded.
using ModuleHandle = uintptr_t;

// Result when the module file cannot be loaded (missing, unreadable, not a module). Callers test
// for a non-zero result.
inline constexpr HRESULT kModuleNotLoaded = 1;

// Creates the filter of class `clsid` from the module at `path`. Returns kModuleNotLoaded when
// the file cannot be loaded, else the result of creating the object; `filter` is set when an
// object came back. The module stays loaded for the life of the process, since objects made by it
// may outlive any caller.
HRESULT LoadFilterFromFile(const std::string& path, const CLSID& clsid, ComPtr<IBaseFilter>& filter);

// Opens the module into `module` ahead of its first LoadFilterCached, when it is 0; a module that
// cannot be opened leaves it 0, so that LoadFilterCached reports the failure when it matters.
void PreloadModule(const std::string& path, ModuleHandle& module);

// The same, but opens the module only while `module` is 0 and keeps its handle there for later
// calls. Fails (E_FAIL) when the module cannot be loaded or no filter object comes back.
HRESULT LoadFilterCached(const std::string& path, const CLSID& clsid, ComPtr<IBaseFilter>& filter,
                         ModuleHandle& module);
