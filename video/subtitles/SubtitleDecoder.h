#pragma once
// Turns one subtitle stream's packets into what is drawn: libavcodec decodes every format, text
// ones into ASS event lines (the header of the script comes with the decoder), bitmap ones into
// RGBA pictures placed on the stream's canvas.
#include "filters/decoding/FfmpegHandles.h"
#include <memory>

#include <QImage>
#include <QPoint>
#include <QSize>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct AVCodecParameters;

// Times in milliseconds of the medium.
struct TextEvent {
    std::string line;  // "ReadOrder,Layer,Style,Name,MarginL,MarginR,MarginV,Effect,Text"
    int64_t startMs = 0;
    int64_t durationMs = 0;
};

struct BitmapPart {
    QImage picture;   // paletted
    QPoint position;  // on the canvas
};

// A bitmap subtitle; `endMs` empty: until the next one.
struct BitmapEvent {
    std::vector<BitmapPart> parts;  // none: clears the screen
    QSize canvas;                   // empty: the video's size
    int64_t startMs = 0;
    std::optional<int64_t> endMs;
};

class SubtitleDecoder {
public:
    // Null when the codec is unknown or cannot be opened.
    static std::unique_ptr<SubtitleDecoder> Open(const AVCodecParameters& params);
    ~SubtitleDecoder();

    bool IsText() const { return text_; }
    // Native ASS or SSA: placed by the script's own rules, never in the letterbox bars.
    bool IsAssScript() const;
    // The script header every text event refers to (empty for bitmaps).
    std::string Header() const;

    // One packet, starting at `startMs` (and ending at `endMs` when the container says).
    void Decode(const uint8_t* data, int size, int64_t startMs, std::optional<int64_t> endMs,
                const std::function<void(TextEvent)>& onText, const std::function<void(BitmapEvent)>& onBitmap);
    // Forgets what came before a seek.
    void Flush();

private:
    explicit SubtitleDecoder(CodecContextPtr context);

    CodecContextPtr context_;
    bool text_ = false;
};
