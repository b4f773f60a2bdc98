#pragma once
// The binding of libmediainfo, loaded at run time once per process and shared by the playlist
// informator and the file information window. The C interface's wide functions take and give
// wchar_t strings (UTF-32 on Linux).
#include <QString>

#include <cstddef>

struct MediaInfoFunctions {
    using Handle = void*;
    Handle (*New)() = nullptr;
    void (*Delete)(Handle) = nullptr;
    std::size_t (*Open)(Handle, const wchar_t* file) = nullptr;
    void (*Close)(Handle) = nullptr;
    const wchar_t* (*Inform)(Handle, std::size_t reserved) = nullptr;
    const wchar_t* (*GetI)(Handle, int streamKind, std::size_t streamNumber, std::size_t parameter,
                           int kindOfInfo) = nullptr;
    const wchar_t* (*Get)(Handle, int streamKind, std::size_t streamNumber, const wchar_t* parameter, int kindOfInfo,
                          int kindOfSearch) = nullptr;
    const wchar_t* (*Option)(Handle, const wchar_t* option, const wchar_t* value) = nullptr;
    std::size_t (*State_Get)(Handle) = nullptr;
    std::size_t (*Count_Get)(Handle, int streamKind, std::size_t streamNumber) = nullptr;
};

inline constexpr const char* kMediaInfoLibrary = "libmediainfo.so.0";

// Loads the library from path unless one is loaded already, and looks up its entry points; a
// missing one stays null. False only when no library is loaded: then there is no file
// information. The player loads the system's library by its soname, which the dynamic loader
// searches for (the package depends on it). Any thread.
bool LoadMediaInfoLibrary(const QString& path = kMediaInfoLibrary);

// The entry points of the loaded library; null before a successful LoadMediaInfoLibrary.
const MediaInfoFunctions* MediaInfoLibrary();
