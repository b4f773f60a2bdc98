#pragma once
// What the video renderer draws of subtitles, as the engine chooses it: nothing, the stream on
// its "SubIn" pin, or a subtitle file. Application thread.
#include "platform/com/Unknown.h"

#include <string>

struct ISubtitleChoice : IUnknown {
    static constexpr IID iid = MakeGuid("{4C2E7A91-58B3-4E0F-9D26-7B1A3F5C8E40}");
    virtual HRESULT ShowNoSubtitles() = 0;
    virtual HRESULT ShowSubtitleStream() = 0;
    // Reads the file (once per medium) and shows it; E_FAIL with `error` set when it cannot.
    virtual HRESULT ShowSubtitleFile(const std::string& path, std::string* error) = 0;
    // A new medium: forgets the files read for the last one and shows nothing.
    virtual HRESULT ResetSubtitles() = 0;
};
