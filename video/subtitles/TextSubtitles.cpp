#include "video/subtitles/TextSubtitles.h"

#include "video/subtitles/SubtitleOverlay.h"

#include <ass/ass.h>

#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace {

// libass reports its set-up and every font lookup; only errors are worth a line.
constexpr int kLibassErrors = 1;
// Lines on screen at once, past which a script only costs: 5,000 positioned lines take libass
// 2.9 s and 340 MB a frame; clip-strip gradients, the busiest real typesetting, use a few hundred.
constexpr int kMaxLinesAtOnce = 1000;
// libass keeps rendered bitmaps up to this many megabytes (its own default is larger).
constexpr int kBitmapCacheMegabytes = 64;

void LibassMessage(int level, const char* format, va_list args, void*)
{
    if (level > kLibassErrors) return;
    std::fputs("libass: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
}

}  // namespace

TextSubtitles::TextSubtitles(const std::string& header, bool assScript, const std::vector<FontAttachment>& fonts)
    : assScript_(assScript)
{
    library_ = ass_library_init();
    if (!library_) return;
    ass_set_message_cb(library_, &LibassMessage, nullptr);
    for (const FontAttachment& font : fonts)
        ass_add_font(library_, font.name.c_str(), reinterpret_cast<const char*>(font.data.data()),
                     int(font.data.size()));
    track_ = ass_new_track(library_);
    if (!track_) return;
    if (header.empty()) return;
    canvas_ = ReadAssCanvas(header);
    std::string limited = LimitAssHeader(header, canvas_);
    ass_process_codec_private(track_, limited.data(), int(limited.size()));
}

TextSubtitles::~TextSubtitles()
{
    if (track_) ass_free_track(track_);
    if (renderer_) ass_renderer_done(renderer_);
    if (library_) ass_library_done(library_);
}

// A line's first field is its read order, which libass takes to tell lines apart. An ASS script's
// comes from the file and stays the same when read again. The decoders of other formats count
// lines from zero after every seek, so their lines are told apart by text and times, and numbered
// here.
std::string TextSubtitles::LineToAdd(const TextEvent& event)
{
    const size_t comma = event.line.find(',');
    if (comma == std::string::npos) return {};
    const std::string_view line = event.line;
    const std::string_view content = assScript_ ? line : line.substr(comma);
    std::string key = std::to_string(event.startMs) + ',' + std::to_string(event.durationMs) + ',';
    key += content;
    if (!added_.insert(std::move(key)).second) return {};
    if (assScript_) return event.line;
    return std::to_string(readOrder_++) + std::string(content);
}

void TextSubtitles::Add(TextEvent event)
{
    std::lock_guard guard(addedLock_);
    toAdd_.push_back(std::move(event));
}

void TextSubtitles::TakeAddedLines()
{
    std::vector<TextEvent> added;
    {
        std::lock_guard guard(addedLock_);
        added.swap(toAdd_);
    }
    for (const TextEvent& event : added) {
        std::string line = LineToAdd(event);
        if (line.empty()) continue;
        line = LimitAssEvent(line, canvas_);
        ass_process_chunk(track_, line.data(), int(line.size()), event.startMs, event.durationMs);
        linesChanged_ = true;
    }
}

void TextSubtitles::Redraw()
{
    linesChanged_ = true;
    shown_ = true;
}

// Font set-up (fontconfig) costs tens of milliseconds: a track that is only read, or never shown,
// does without it.
bool TextSubtitles::StartRenderer()
{
    if (renderer_) return true;
    renderer_ = ass_renderer_init(library_);
    if (!renderer_) return false;
    ass_set_cache_limits(renderer_, 0, kBitmapCacheMegabytes);
    ass_set_fonts(renderer_, nullptr, "sans-serif", ASS_FONTPROVIDER_AUTODETECT, nullptr, 1);
    return true;
}

bool TextSubtitles::AnyLineAt(int64_t ms)
{
    int shown = 0;
    int kept = 0;
    for (int i = 0; i < track_->n_events; ++i) {
        const ASS_Event& event = track_->events[i];
        if (event.Start <= ms && ms < event.Start + event.Duration && ++shown > kMaxLinesAtOnce) {
            ass_free_event(track_, i);
            continue;
        }
        if (kept != i) track_->events[kept] = event;
        ++kept;
    }
    if (kept < track_->n_events) {
        track_->n_events = kept;
        if (!toldOfDroppedLines_) {
            std::fprintf(stderr, "subtitles: more than %d lines at once, the rest are not drawn\n", kMaxLinesAtOnce);
            toldOfDroppedLines_ = true;
        }
    }
    return shown > 0;
}

bool TextSubtitles::Render(int64_t ms, const OverlayGeometry& geometry, SubtitleOverlay& overlay)
{
    if (!track_ || !StartRenderer()) return false;
    TakeAddedLines();
    const bool resized = geometry != geometry_;
    if (resized) {
        geometry_ = geometry;
        const QRect& picture = geometry.picture;
        ass_set_frame_size(renderer_, geometry.window.width(), geometry.window.height());
        ass_set_storage_size(renderer_, geometry.video.width(), geometry.video.height());
        ass_set_margins(renderer_, picture.top(), geometry.window.height() - picture.bottom() - 1, picture.left(),
                        geometry.window.width() - picture.right() - 1);
        ass_set_use_margins(renderer_, !assScript_);
    }
    if (!resized && !linesChanged_ && ms == renderedMs_) return false;
    const bool any = AnyLineAt(ms);
    if (!any && !shown_ && !resized) return false;
    renderedMs_ = ms;
    const bool forced = resized || linesChanged_;
    linesChanged_ = false;
    if (!any) {
        overlay.Clear();
        shown_ = false;
        return true;
    }
    int change = 0;
    ASS_Image* images = ass_render_frame(renderer_, track_, ms, &change);
    if (!change && !forced && shown_) return false;
    overlay.Clear();
    overlay.DrawAss(images);
    shown_ = true;
    return true;
}
