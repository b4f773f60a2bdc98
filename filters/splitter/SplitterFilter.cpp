/*
 * Loading, pin creation, stream selection, settings, track info, fonts and tags of the splitter
 * filter. Load opens a Demuxer and records each stream, the attached fonts and the song tags.
 * CreatePins then picks one stream per kind and builds a PacketQueues that the pins share. Most
 * entry points take controlLock_. The abort count uses only openLock_, so AbortOperation reaches a
 * Load that is blocked while opening. Enable hands a pin a new stream; when that pin is connected
 * and streaming, streaming is stopped and restarted at the playing position.
 */
#include "filters/splitter/SplitterFilter.h"

#include "filters/splitter/LanguageNames.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// One row per kind of output pin. The order of kPinKinds sets the order of the pins, of their
// queues and of chosen[] in CreatePins.
struct PinKind {
    AVMediaType type;
    const char* name;
    uint32_t group;  // stream selection group
};
constexpr PinKind kPinKinds[] = {
    {AVMEDIA_TYPE_VIDEO, "Video", kVideoGroup},
    {AVMEDIA_TYPE_AUDIO, "Audio", kAudioGroup},
    {AVMEDIA_TYPE_SUBTITLE, "Subtitle", kSubtitleGroup},
};

const PinKind* KindOf(AVMediaType type)
{
    for (const PinKind& kind : kPinKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

uint8_t TrackType(AVMediaType type)
{
    switch (type) {
    case AVMEDIA_TYPE_VIDEO: return TRACKTYPE_VIDEO;
    case AVMEDIA_TYPE_AUDIO: return TRACKTYPE_AUDIO;
    case AVMEDIA_TYPE_SUBTITLE: return TRACKTYPE_SUBTITLE;
    // Media types other than video, audio and subtitle map to 0.
    default: return 0;
    }
}

// Fonts travel as attachment streams, the font file in the extradata.
bool IsFont(const AVStream& stream)
{
    const AVCodecParameters& p = *stream.codecpar;
    // Only an attachment stream with extradata can be a font; it then counts as one by its TTF/OTF
    // codec id, or by a mimetype that contains "font".
    if (p.codec_type != AVMEDIA_TYPE_ATTACHMENT || !p.extradata || p.extradata_size <= 0) return false;
    if (p.codec_id == AV_CODEC_ID_TTF || p.codec_id == AV_CODEC_ID_OTF) return true;
    const AVDictionaryEntry* mime = av_dict_get(stream.metadata, "mimetype", nullptr, 0);
    return mime && std::string_view(mime->value).find("font") != std::string_view::npos;
}

template <typename Font>
Font FontOf(const AVStream& stream)
{
    const AVDictionaryEntry* name = av_dict_get(stream.metadata, "filename", nullptr, 0);
    const uint8_t* data = stream.codecpar->extradata;
    // A stream without a filename gives an empty name; the extradata bytes are copied into the
    // font.
    return {name ? name->value : "", std::vector<uint8_t>(data, data + stream.codecpar->extradata_size)};
}

}  // namespace

SplitterFilter::SplitterFilter() : TBCBaseFilter(CLSID_LAVSplitterSource, "LAV Splitter Source") {}

SplitterFilter::~SplitterFilter()
{
    std::lock_guard control(controlLock_);
    // The demux and delivery threads are stopped under the control lock before the members they
    // use are destroyed.
    StopStreaming();
}

HRESULT SplitterFilter::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    // Each interface is tried in turn; any other IID goes to the base filter.
    if (AnswerInterface<IFileSourceFilter>(this, riid, out) || AnswerInterface<IAMOpenProgress>(this, riid, out) ||
        AnswerInterface<IAMStreamSelect>(this, riid, out) || AnswerInterface<ILAVFSettings>(this, riid, out) ||
        AnswerInterface<ITrackInfo>(this, riid, out) || AnswerInterface<IStreamTracks>(this, riid, out) ||
        AnswerInterface<IFontAttachments>(this, riid, out) || AnswerInterface<IMediaTags>(this, riid, out) ||
        AnswerInterface<IMediaSeeking>(this, riid, out) || AnswerInterface<IAMFilterMiscFlags>(this, riid, out))
        return S_OK;
    return TBCBaseFilter::QueryInterface(riid, out);
}

int SplitterFilter::GetPinCount() { return int(pins_.size()); }

TBCBasePin* SplitterFilter::GetPin(int index)
{
    return index >= 0 && index < int(pins_.size()) ? pins_[size_t(index)].get() : nullptr;
}

// ---- loading ----

HRESULT SplitterFilter::Load(const std::string& fileName, const AM_MEDIA_TYPE*)
{
    // Counted before the control lock, so that an abort while this Load waits for it counts too.
    const uint64_t abortsBefore = AbortRequests();
    std::lock_guard control(controlLock_);
    // A filter loads only once; a second Load fails and leaves the current file in place.
    if (demuxer_) return E_UNEXPECTED;
    if (fileName.empty()) return E_INVALIDARG;
    auto demuxer = std::make_unique<Demuxer>();
    // BeginOpen fails when any abort came after abortsBefore was read, so an abort that lands
    // before the demuxer exists still cancels this Load.
    if (!BeginOpen(demuxer->Interrupt(), abortsBefore)) return E_ABORT;
    const HRESULT hr = demuxer->Open(fileName);
    // Checked before the open result, so an aborted open returns E_ABORT whatever Open gave. The
    // local demuxer is then dropped, and no member has been touched yet.
    if (!EndOpen(abortsBefore)) return E_ABORT;
    // Only S_OK counts as success; another success code such as S_FALSE becomes E_FAIL.
    if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;

    for (int i = 0; i < demuxer->StreamCount(); ++i) {
        streams_.push_back(DescribeStream(demuxer->Stream(i), demuxer->IsPlayable(i)));
        // Only playable streams of a kind with a pin row can be selected. selectable_ holds their
        // stream indices in file order, and IAMStreamSelect indices point into it.
        if (streams_.back().facts.playable && KindOf(streams_.back().facts.type)) selectable_.push_back(i);
        if (IsFont(demuxer->Stream(i))) fonts_.push_back(FontOf<AttachedFont>(demuxer->Stream(i)));
    }
    song_ = ReadSongTags(*demuxer);
    // The members are set only after the open has succeeded and was not aborted.
    demuxer_ = std::move(demuxer);
    url_ = fileName;
    CreatePins();
    return S_OK;
}

uint64_t SplitterFilter::AbortRequests()
{
    std::lock_guard open(openLock_);
    return abortRequests_;
}

bool SplitterFilter::BeginOpen(IoInterrupt& interrupt, uint64_t abortsBefore)
{
    std::lock_guard open(openLock_);
    if (abortRequests_ != abortsBefore) return false;
    openingInterrupt_ = &interrupt;
    return true;
}

// After this the demuxer may go: AbortOperation no longer reaches its interrupt.
bool SplitterFilter::EndOpen(uint64_t abortsBefore)
{
    std::lock_guard open(openLock_);
    openingInterrupt_ = nullptr;
    return abortRequests_ == abortsBefore;
}

HRESULT SplitterFilter::QueryProgress(int64_t*, int64_t*)
{
    // libavformat does not tell how far an opening has got.
    return E_NOTIMPL;
}

HRESULT SplitterFilter::AbortOperation()
{
    std::lock_guard open(openLock_);
    ++abortRequests_;
    // Abort only interrupts I/O while an opening is under way. The count rises in every case, so a
    // Load that has not reached BeginOpen or EndOpen yet still sees the abort.
    if (openingInterrupt_) openingInterrupt_->Abort();
    return S_OK;
}

void SplitterFilter::CreatePins()
{
    std::vector<StreamFacts> facts;
    for (const StreamRecord& stream : streams_) facts.push_back(stream.facts);
    StreamPreferences preferences;
    preferences.audioLanguages = SplitLanguageList(settings_.audioLanguages);
    preferences.subtitleLanguages = SplitLanguageList(settings_.subtitleLanguages);
    // Subtitles are wanted in every mode but NoSubs.
    preferences.subtitlesWanted = settings_.subtitleMode != LAVSubtitleMode_NoSubs;
    preferences.preferHighQualityAudio = settings_.preferHighQualityAudio;
    // Indexed like kPinKinds; a negative entry means no stream of that kind, and then no pin.
    const int chosen[] = {ChooseVideoStream(facts), ChooseAudioStream(facts, preferences),
                          ChooseSubtitleStream(facts, preferences)};

    std::vector<bool> sparse;
    for (size_t kind = 0; kind < std::size(kPinKinds); ++kind)
        if (chosen[kind] >= 0) sparse.push_back(kPinKinds[kind].type == AVMEDIA_TYPE_SUBTITLE);
    queues_ = std::make_unique<PacketQueues>(sparse);

    // pins_.size() before each push is the new pin's queue index.
    std::lock_guard filter(FilterLock());
    for (size_t kind = 0; kind < std::size(kPinKinds); ++kind)
        if (chosen[kind] >= 0)
            pins_.push_back(std::make_unique<SplitterOutputPin>(this, kPinKinds[kind].name, *queues_, pins_.size(),
                                                                streams_[size_t(chosen[kind])]));
}

HRESULT SplitterFilter::GetCurFile(std::string* fileName, AM_MEDIA_TYPE* type)
{
    if (!fileName) return E_POINTER;
    std::lock_guard control(controlLock_);
    if (!demuxer_) return E_FAIL;
    *fileName = url_;
    // No media type is reported; the caller gets an empty one.
    if (type) *type = AM_MEDIA_TYPE{};
    return S_OK;
}

SplitterOutputPin* SplitterFilter::PinOfKind(AVMediaType kind) const
{
    const PinKind* pinKind = KindOf(kind);
    if (!pinKind) return nullptr;
    for (const auto& pin : pins_)
        if (pin->Id() == pinKind->name) return pin.get();
    return nullptr;
}

// ---- fonts ----

uint32_t SplitterFilter::FontCount() { return uint32_t(fonts_.size()); }

bool SplitterFilter::GetFont(uint32_t index, std::string* name, std::vector<uint8_t>* data)
{
    // An index past the fonts, or a null output, gives false with nothing written.
    if (index >= fonts_.size() || !name || !data) return false;
    *name = fonts_[index].name;
    *data = fonts_[index].data;
    return true;
}

// ---- tags ----

std::string SplitterFilter::GetTag(const std::string& name)
{
    const auto found = song_.tags.find(name);
    return found == song_.tags.end() ? std::string() : found->second;
}

bool SplitterFilter::GetCoverArt(std::vector<uint8_t>* picture)
{
    // False when the medium had no cover that could be used.
    if (!picture || song_.cover.empty()) return false;
    *picture = song_.cover;
    return true;
}

// ---- stream selection ----

HRESULT SplitterFilter::Count(uint32_t* streams)
{
    if (!streams) return E_POINTER;
    std::lock_guard control(controlLock_);
    *streams = uint32_t(selectable_.size());
    return S_OK;
}

HRESULT SplitterFilter::Info(int32_t index, AM_MEDIA_TYPE* type, uint32_t* flags, uint32_t* lcid, uint32_t* group,
                             std::string* name, IUnknown** object, IUnknown** unk)
{
    std::lock_guard control(controlLock_);
    if (index < 0 || size_t(index) >= selectable_.size()) return S_FALSE;
    const StreamRecord& stream = streams_[size_t(selectable_[size_t(index)])];
    const SplitterOutputPin* pin = PinOfKind(stream.facts.type);
    // A stream is shown enabled only when the pin of its kind carries it; when there is no such
    // pin (subtitles off), none of that kind is shown enabled.
    const bool selected = pin && pin->Stream() == stream.index;
    if (type) *type = stream.mediaType;
    if (flags) *flags = selected ? AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE : 0;
    if (lcid) *lcid = 0;
    // KindOf is not null here, because selectable_ holds only kinds that have a pin row.
    if (group) *group = KindOf(stream.facts.type)->group;
    if (name) *name = stream.displayName;
    if (object) *object = nullptr;
    if (unk) *unk = nullptr;
    return S_OK;
}

HRESULT SplitterFilter::Enable(int32_t index, uint32_t flags)
{
    // Only plain enabling of one stream is handled; a flag set without ENABLE, or with ENABLEALL,
    // is refused.
    if (!(flags & AMSTREAMSELECTENABLE_ENABLE) || (flags & AMSTREAMSELECTENABLE_ENABLEALL)) return E_NOTIMPL;
    std::lock_guard control(controlLock_);
    if (index < 0 || size_t(index) >= selectable_.size()) return E_INVALIDARG;
    const StreamRecord& stream = streams_[size_t(selectable_[size_t(index)])];
    SplitterOutputPin* pin = PinOfKind(stream.facts.type);
    if (!pin) return E_FAIL;  // no pin of that kind (subtitles off)
    if (pin->Stream() == stream.index) return S_OK;
    const HRESULT hr = pin->CheckCarry(stream);
    // When the pin refuses the stream, nothing has changed yet.
    if (FAILED(hr)) return hr;

    // A pin that is not connected, or a filter that is not streaming, only records the new stream,
    // and it takes effect at the next start.
    const bool restart = streaming_ && pin->IsConnected();
    if (restart) {
        // The new stream takes over where playback is; every pin restarts there within the same
        // segment, so that sample times stay on the stream time the renderers are running by.
        const REFERENCE_TIME position = PlayingPosition(*pin);
        StopStreaming();
        // The segment keeps its start and resumes at the playing position. An exact seek is asked
        // for, and needSeek_ makes the restarted demux thread seek there before reading.
        segment_.Set({segment_.Get().start, position});
        seekToKeyFrame_ = false;
        needSeek_ = true;
    }
    pin->CarryStream(stream);
    if (restart) StartStreaming();
    return S_OK;
}

REFERENCE_TIME SplitterFilter::PlayingPosition(const SplitterOutputPin& switched) const
{
    if (!Clock()) {
        // Without a clock samples render as they come: playback is at the switched stream's last
        // sample, or for subtitles, whose last packet may lie long before, at the picture or sound.
        const SplitterOutputPin* timed = &switched;
        if (&switched == PinOfKind(AVMEDIA_TYPE_SUBTITLE))
            for (AVMediaType kind : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO})
                if (const SplitterOutputPin* pin = PinOfKind(kind);
                    pin && pin->IsConnected() && pin->LastDeliveredStart()) {
                    timed = pin;
                    break;
                }
        // When nothing has been delivered yet, the segment's resume point is used; the result is
        // never negative.
        return std::max(timed->LastDeliveredStart().value_or(segment_.Get().resumeAt), REFERENCE_TIME(0));
    }
    // As the graph counts it: the stream time runs while running and stands still while paused,
    // and media time passes `rate_` times as fast.
    REFERENCE_TIME streamTime = pausedStreamTime_;
    REFERENCE_TIME now = 0;
    // While running, the current stream time counts, but never less than the time reached at the
    // last pause; a failed StreamTime keeps the paused value.
    if (State() == State_Running && SUCCEEDED(StreamTime(&now))) streamTime = std::max(streamTime, now);
    const auto played = REFERENCE_TIME(std::llround(double(streamTime) * rate_));
    // Segment start 10 s, stream time 4 s, rate 2: 10 + 8 = 18 s, then clamped between 0 and the
    // stop position.
    return std::clamp<REFERENCE_TIME>(segment_.Get().start + played, 0, StopPosition());
}

const SplitterOutputPin* SplitterFilter::TimedPin() const
{
    // Video is checked first, then audio, then subtitles; the first connected pin wins.
    for (AVMediaType kind : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO, AVMEDIA_TYPE_SUBTITLE})
        if (const SplitterOutputPin* pin = PinOfKind(kind); pin && pin->IsConnected()) return pin;
    return nullptr;
}

// ---- settings ----

HRESULT SplitterFilter::SetRuntimeConfig(bool runtimeConfig)
{
    std::lock_guard control(controlLock_);
    settings_.runtimeConfig = runtimeConfig;
    return S_OK;
}

HRESULT SplitterFilter::GetPreferredLanguages(std::string* languages)
{
    if (!languages) return E_POINTER;
    std::lock_guard control(controlLock_);
    *languages = settings_.audioLanguages;
    return S_OK;
}

HRESULT SplitterFilter::SetPreferredLanguages(const std::string& languages)
{
    std::lock_guard control(controlLock_);
    settings_.audioLanguages = languages;
    return S_OK;
}

HRESULT SplitterFilter::GetPreferredSubtitleLanguages(std::string* languages)
{
    if (!languages) return E_POINTER;
    std::lock_guard control(controlLock_);
    *languages = settings_.subtitleLanguages;
    return S_OK;
}

HRESULT SplitterFilter::SetPreferredSubtitleLanguages(const std::string& languages)
{
    std::lock_guard control(controlLock_);
    settings_.subtitleLanguages = languages;
    return S_OK;
}

LAVSubtitleMode SplitterFilter::GetSubtitleMode()
{
    std::lock_guard control(controlLock_);
    return settings_.subtitleMode;
}

HRESULT SplitterFilter::SetSubtitleMode(LAVSubtitleMode mode)
{
    // Values outside NoSubs..Advanced are refused, and the setting stays as it was.
    if (mode < LAVSubtitleMode_NoSubs || mode > LAVSubtitleMode_Advanced) return E_INVALIDARG;
    std::lock_guard control(controlLock_);
    settings_.subtitleMode = mode;
    return S_OK;
}

bool SplitterFilter::GetPreferHighQualityAudioStreams()
{
    std::lock_guard control(controlLock_);
    return settings_.preferHighQualityAudio;
}

HRESULT SplitterFilter::SetPreferHighQualityAudioStreams(bool enabled)
{
    std::lock_guard control(controlLock_);
    settings_.preferHighQualityAudio = enabled;
    return S_OK;
}

bool SplitterFilter::GetTrayIcon()
{
    std::lock_guard control(controlLock_);
    return settings_.trayIcon;
}

HRESULT SplitterFilter::SetTrayIcon(bool enabled)
{
    std::lock_guard control(controlLock_);
    settings_.trayIcon = enabled;
    return S_OK;
}

uint32_t SplitterFilter::GetMaxQueueMemSize()
{
    std::lock_guard control(controlLock_);
    return settings_.maxQueueMegabytes;
}

HRESULT SplitterFilter::SetMaxQueueMemSize(uint32_t megabytes)
{
    std::lock_guard control(controlLock_);
    settings_.maxQueueMegabytes = megabytes;
    // The new limit reaches the queues at once, so blocked pushes may go on; before the pins exist
    // it only changes the setting.
    if (queues_) queues_->SetMemoryLimit(QueueMemoryBytes());
    return S_OK;
}

// ---- track information ----

const StreamRecord* SplitterFilter::Track(uint32_t track) const
{
    // Only a range check; callers already hold the control lock.
    return track < streams_.size() ? &streams_[track] : nullptr;
}

uint32_t SplitterFilter::GetTrackCount()
{
    std::lock_guard control(controlLock_);
    return uint32_t(streams_.size());
}

bool SplitterFilter::GetTrackInfo(uint32_t track, TrackElement* info)
{
    std::lock_guard control(controlLock_);
    const StreamRecord* stream = Track(track);
    // The caller's Size must cover the whole structure that is filled in.
    if (!stream || !info || info->Size < sizeof(TrackElement)) return false;
    info->Type = TrackType(stream->facts.type);
    info->FlagDefault = stream->facts.isDefault;
    info->FlagForced = stream->facts.forced;
    info->FlagLacing = false;
    info->MinCache = info->MaxCache = 0;
    const std::string& language = stream->facts.language;
    std::fill(std::begin(info->Language), std::end(info->Language), '\0');
    // The array is zeroed first, and at most its size minus one characters are copied, so a long
    // language code is cut and still ends in NUL.
    language.copy(info->Language, sizeof(info->Language) - 1);
    return true;
}

int32_t SplitterFilter::TrackOfStream(int32_t index)
{
    std::lock_guard control(controlLock_);
    if (index < 0 || size_t(index) >= selectable_.size()) return -1;
    // Turns an IAMStreamSelect index into the track number that ITrackInfo uses; -1 when the index
    // is out of range.
    return int32_t(selectable_[size_t(index)]);
}

bool SplitterFilter::GetTrackExtendedInfo(uint32_t, void*) { return false; }

std::string SplitterFilter::GetTrackCodecID(uint32_t track)
{
    std::lock_guard control(controlLock_);
    const StreamRecord* stream = Track(track);
    return stream ? stream->codecId : std::string();
}

std::string SplitterFilter::GetTrackName(uint32_t track)
{
    std::lock_guard control(controlLock_);
    const StreamRecord* stream = Track(track);
    return stream ? stream->title : std::string();
}

std::string SplitterFilter::GetTrackCodecName(uint32_t track)
{
    std::lock_guard control(controlLock_);
    const StreamRecord* stream = Track(track);
    return stream ? stream->codecName : std::string();
}

std::string SplitterFilter::GetTrackCodecInfoURL(uint32_t) { return {}; }

std::string SplitterFilter::GetTrackCodecDownloadURL(uint32_t) { return {}; }

uint32_t SplitterFilter::GetMiscFlags() { return AM_FILTER_MISC_FLAGS_IS_SOURCE; }
