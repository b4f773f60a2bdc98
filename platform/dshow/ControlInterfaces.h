#pragma once
// Control interfaces that filters offer to the engine.
#include "platform/dshow/FilterInterfaces.h"

struct IBasicAudio : IUnknown {
    static constexpr IID iid = MakeGuid("{56A868B3-0AD4-11CE-B03A-0020AF0BA770}");
    // Hundredths of a decibel: 0 full, -10000 silent.
    virtual HRESULT put_Volume(int32_t volume) = 0;
    virtual HRESULT get_Volume(int32_t* volume) = 0;
    virtual HRESULT put_Balance(int32_t balance) = 0;
    virtual HRESULT get_Balance(int32_t* balance) = 0;
};

// The sound renderer's output so far: what it has written since streaming started, silence
// included, in 100 ns of output time (at a rate other than 1 not the media time it carries).
// Any thread.
struct ISoundWritten : IUnknown {
    static constexpr IID iid = MakeGuid("{5C0E7A43-91B2-4D68-8F1E-3A7B2C6D9E05}");
    virtual REFERENCE_TIME SoundWritten() = 0;
};

// IAMStreamSelect's groups, as the splitter gives them and the engine's stream table keeps them.
inline constexpr int32_t kVideoGroup = 0;
inline constexpr int32_t kAudioGroup = 1;
inline constexpr int32_t kSubtitleGroup = 2;

struct IAMStreamSelect : IUnknown {
    static constexpr IID iid = MakeGuid("{C1960960-17F5-11D1-ABE1-00A0C905F375}");
    virtual HRESULT Count(uint32_t* streams) = 0;
    // Every out pointer may be null. S_FALSE for an index out of range.
    virtual HRESULT Info(int32_t index, AM_MEDIA_TYPE* type, uint32_t* flags, uint32_t* lcid, uint32_t* group,
                         std::string* name, IUnknown** object, IUnknown** unk) = 0;
    virtual HRESULT Enable(int32_t index, uint32_t flags) = 0;
};

struct IFileSourceFilter : IUnknown {
    static constexpr IID iid = MakeGuid("{56A868A6-0AD4-11CE-B03A-0020AF0BA770}");
    virtual HRESULT Load(const std::string& fileName, const AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT GetCurFile(std::string* fileName, AM_MEDIA_TYPE* type) = 0;
};

// A source whose opening may take long (a network source) lets it be cancelled from another
// thread: Load then returns E_ABORT.
struct IAMOpenProgress : IUnknown {
    static constexpr IID iid = MakeGuid("{8E1C39A1-DE53-11CF-AA63-0080C744528D}");
    virtual HRESULT QueryProgress(int64_t* total, int64_t* current) = 0;
    virtual HRESULT AbortOperation() = 0;
};

struct IQualProp : IUnknown {
    static constexpr IID iid = MakeGuid("{1BD0ECB0-F8E2-11CE-AAC6-0020AF0B99A3}");
    virtual HRESULT get_FramesDroppedInRenderer(int32_t* frames) = 0;
    virtual HRESULT get_FramesDrawn(int32_t* frames) = 0;
    virtual HRESULT get_AvgFrameRate(int32_t* rateTimes100) = 0;
    virtual HRESULT get_Jitter(int32_t* jitterMs) = 0;
    virtual HRESULT get_AvgSyncOffset(int32_t* offsetMs) = 0;
    virtual HRESULT get_DevSyncOffset(int32_t* deviationMs) = 0;
};

struct IAMFilterMiscFlags : IUnknown {
    static constexpr IID iid = MakeGuid("{2DD74950-A890-11D1-ABE8-00A0C905F375}");
    virtual uint32_t GetMiscFlags() = 0;
};

// Which ITrackInfo track an IAMStreamSelect entry is: stream selection leaves out the streams it
// cannot play, so the two lists are matched by the stream, not by their order.
struct IStreamTracks : IUnknown {
    static constexpr IID iid = MakeGuid("{679221AA-1741-4335-977B-3110DB9F913B}");
    // The track of stream selection's entry `index`; -1 when out of range.
    virtual int32_t TrackOfStream(int32_t index) = 0;
};

// The fonts a source carries for its text subtitles (Matroska attachments). Fixed once the source
// is loaded; callable from any thread.
struct IFontAttachments : IUnknown {
    static constexpr IID iid = MakeGuid("{9B1C5E2A-4F3D-4C61-A8E7-2D5B0C7F6A13}");
    virtual uint32_t FontCount() = 0;
    // False when `index` is out of range.
    virtual bool GetFont(uint32_t index, std::string* name, std::vector<uint8_t>* data) = 0;
};

// A source's tags ("title", "artist", "album") and its cover picture (an attached-picture stream,
// as stored: JPEG or PNG). Fixed once the source is loaded; callable from any thread.
struct IMediaTags : IUnknown {
    static constexpr IID iid = MakeGuid("{3E6F0B2D-8C41-4A7E-9D25-61B7C0A4E8F2}");
    virtual std::string GetTag(const std::string& name) = 0;  // empty when the medium has none
    // False when the medium carries none (or only one too large to be a cover).
    virtual bool GetCoverArt(std::vector<uint8_t>* picture) = 0;
};

// A splitter's description of its tracks.
inline constexpr uint8_t TRACKTYPE_VIDEO = 1;
inline constexpr uint8_t TRACKTYPE_AUDIO = 2;
inline constexpr uint8_t TRACKTYPE_SUBTITLE = 17;

struct TrackElement {
    uint16_t Size = sizeof(TrackElement);
    uint8_t Type = 0;  // TRACKTYPE_*
    bool FlagDefault = false;
    bool FlagForced = false;
    bool FlagLacing = false;
    uint32_t MinCache = 0;
    uint32_t MaxCache = 0;
    char Language[4] = {};  // ISO 639-2, NUL-terminated
};

struct ITrackInfo : IUnknown {
    static constexpr IID iid = MakeGuid("{03E98D51-DDE7-43AA-B70C-42EF84A3A23D}");
    virtual uint32_t GetTrackCount() = 0;
    // Fills `info` for the track (its Size field must be set by the caller); false when out of range.
    virtual bool GetTrackInfo(uint32_t track, TrackElement* info) = 0;
    virtual bool GetTrackExtendedInfo(uint32_t track, void* info) = 0;
    virtual std::string GetTrackCodecID(uint32_t track) = 0;
    virtual std::string GetTrackName(uint32_t track) = 0;
    virtual std::string GetTrackCodecName(uint32_t track) = 0;
    virtual std::string GetTrackCodecInfoURL(uint32_t track) = 0;
    virtual std::string GetTrackCodecDownloadURL(uint32_t track) = 0;
};
