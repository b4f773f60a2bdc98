#pragma once
// Settings of the splitter source filter ("LAVSplitter.ax").
#include "platform/com/Unknown.h"

#include <string>

inline constexpr CLSID CLSID_LAVSplitterSource = MakeGuid("{B98D13E7-55DB-4385-A33D-09FD1BA26338}");

// Subtitle selection modes.
enum LAVSubtitleMode : int32_t {
    LAVSubtitleMode_NoSubs = 0,
    LAVSubtitleMode_ForcedOnly = 1,
    LAVSubtitleMode_Default = 2,
    LAVSubtitleMode_Advanced = 3,
};

struct ILAVFSettings : IUnknown {
    static constexpr IID iid = MakeGuid("{774A919D-EA95-4A87-8A1E-F48ABE8499C7}");
    // While on, settings are held by the object only (nothing is read from or written to a store).
    virtual HRESULT SetRuntimeConfig(bool runtimeConfig) = 0;
    // Comma-separated ISO 639-2 codes, most preferred first: choose the initial audio stream.
    virtual HRESULT GetPreferredLanguages(std::string* languages) = 0;
    virtual HRESULT SetPreferredLanguages(const std::string& languages) = 0;
    // The same for the initial subtitle stream.
    virtual HRESULT GetPreferredSubtitleLanguages(std::string* languages) = 0;
    virtual HRESULT SetPreferredSubtitleLanguages(const std::string& languages) = 0;
    virtual LAVSubtitleMode GetSubtitleMode() = 0;
    virtual HRESULT SetSubtitleMode(LAVSubtitleMode mode) = 0;
    virtual bool GetPreferHighQualityAudioStreams() = 0;
    virtual HRESULT SetPreferHighQualityAudioStreams(bool enabled) = 0;
    virtual bool GetTrayIcon() = 0;
    virtual HRESULT SetTrayIcon(bool enabled) = 0;
    // Bound of the demux queues in megabytes.
    virtual uint32_t GetMaxQueueMemSize() = 0;
    virtual HRESULT SetMaxQueueMemSize(uint32_t megabytes) = 0;
};
