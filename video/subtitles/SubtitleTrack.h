#pragma once
// One subtitle stream made drawable: its decoder and what the decoder made of the packets so far,
// text lines for libass or bitmap pictures. Decode and Flush come from the stream's side (the
// owner serialises them); Render and Redraw from one drawing thread, which may take long in
// libass: the two sides meet only in the text lines' queue and the bitmaps, each under a short
// lock of its own.
#include "video/subtitles/BitmapSubtitles.h"
#include "video/subtitles/SubtitleDecoder.h"
#include "video/subtitles/TextSubtitles.h"

#include <memory>
#include <mutex>
#include <optional>

class SubtitleTrack {
public:
    // Null when the stream's codec cannot be decoded. `wholeFile`: every packet comes at once.
    static std::unique_ptr<SubtitleTrack> Open(const AVCodecParameters& params,
                                               const std::vector<FontAttachment>& fonts, bool wholeFile);

    // A packet of the stream; times in milliseconds of the medium.
    void Decode(const uint8_t* data, int size, int64_t startMs, std::optional<int64_t> endMs);
    // A seek: the decoder starts afresh and the bitmaps known so far are dropped at once; text
    // lines stay (see TextSubtitles).
    void Flush();
    bool Render(int64_t ms, const OverlayGeometry& geometry, SubtitleOverlay& overlay);
    void Redraw();

private:
    explicit SubtitleTrack(std::unique_ptr<SubtitleDecoder> decoder);

    std::unique_ptr<SubtitleDecoder> decoder_;
    std::unique_ptr<TextSubtitles> text_;
    std::mutex bitmapsLock_;
    std::unique_ptr<BitmapSubtitles> bitmaps_;  // its contents under bitmapsLock_
};
