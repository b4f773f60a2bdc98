/*
 * Wraps a decoder and sends its output to one of two stores, chosen at Open by whether the codec
 * is text: TextSubtitles made from the decoder's header, or BitmapSubtitles. Decode hands the
 * decoder two callbacks, and only the one whose store exists acts. The bitmap store is reached
 * only under bitmapsLock_, and the text store is called without it.
 */
#include "video/subtitles/SubtitleTrack.h"

std::unique_ptr<SubtitleTrack> SubtitleTrack::Open(const AVCodecParameters& params,
                                                   const std::vector<FontAttachment>& fonts, bool wholeFile)
{
    auto decoder = SubtitleDecoder::Open(params);
    if (!decoder) return nullptr;
    std::unique_ptr<SubtitleTrack> track(new SubtitleTrack(std::move(decoder)));
    // Only bitmaps take wholeFile; only text takes the fonts and header.
    if (track->decoder_->IsText())
        track->text_ =
            std::make_unique<TextSubtitles>(track->decoder_->Header(), track->decoder_->IsAssScript(), fonts);
    else track->bitmaps_ = std::make_unique<BitmapSubtitles>(wholeFile);
    return track;
}

SubtitleTrack::SubtitleTrack(std::unique_ptr<SubtitleDecoder> decoder) : decoder_(std::move(decoder)) {}

void SubtitleTrack::Decode(const uint8_t* data, int size, int64_t startMs, std::optional<int64_t> endMs)
{
    decoder_->Decode(
        data, size, startMs, endMs,
        [this](TextEvent event) {
            if (text_) text_->Add(std::move(event));
        },
        [this](BitmapEvent event) {
            if (!bitmaps_) return;
            std::lock_guard guard(bitmapsLock_);
            bitmaps_->Add(std::move(event));
        });
}

void SubtitleTrack::Flush()
{
    decoder_->Flush();
    // Text lines are kept.
    if (!bitmaps_) return;
    std::lock_guard guard(bitmapsLock_);
    bitmaps_->Clear();
}

bool SubtitleTrack::Render(int64_t ms, const OverlayGeometry& geometry, SubtitleOverlay& overlay)
{
    if (text_) return text_->Render(ms, geometry, overlay);
    // Not text, so Open made bitmaps_.
    std::lock_guard guard(bitmapsLock_);
    return bitmaps_->Render(ms, geometry, overlay);
}

void SubtitleTrack::Redraw()
{
    if (text_) text_->Redraw();
    if (!bitmaps_) return;
    std::lock_guard guard(bitmapsLock_);
    bitmaps_->Redraw();
}
