#pragma once
// What the video renderer draws of subtitles, as the engine chooses it: nothing, the stream on
// its "SubIn" pin, or a subtitle file. Application thread.
#include "platform/com/Unknown.h"
#include "platform/dshow/Types.h"
#include "video/subtitles/SubtitleErrors.h"

#include <string>
#include <vector>

// Sent by the renderer when the reading of a subtitle file failed: TakeSubtitleFileFailures
// says which and why.
inline constexpr int32_t EC_SUBTITLE_FILE_FAILED = EC_USER + 1;

struct ISubtitleChoice : IUnknown {
    static constexpr IID iid = MakeGuid("{4C2E7A91-58B3-4E0F-9D26-7B1A3F5C8E40}");
    virtual HRESULT ShowNoSubtitles() = 0;
    virtual HRESULT ShowSubtitleStream() = 0;
    // Shows the file, read once per medium in the background: E_FAIL with `error` set at once
    // when it is no file or failed before, else EC_SUBTITLE_FILE_FAILED should its reading fail.
    virtual HRESULT ShowSubtitleFile(const std::string& path, std::string* error) = 0;
    virtual std::vector<SubtitleFileFailure> TakeSubtitleFileFailures() = 0;
    // A new medium: forgets the files read for the last one and shows nothing.
    virtual HRESULT ResetSubtitles() = 0;
};
