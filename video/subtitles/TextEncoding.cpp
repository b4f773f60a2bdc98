/*
 * Turns subtitle bytes into UTF-8. A byte order mark picks the encoding and is stripped; otherwise
 * uchardet guesses a charset. iconv converts into a buffer that grows as needed. Bad sequences and
 * code points past U+10FFFF fail with kInvalidText, and an unopenable or undetected charset fails
 * with kUnknownEncoding.
 */
#include "video/subtitles/TextEncoding.h"

#include "platform/text/ByteOrderMark.h"
#include "video/subtitles/SubtitleErrors.h"

#include <uchardet/uchardet.h>

#include <cerrno>
#include <iconv.h>
#include <memory>

namespace {

const char* IconvName(UnicodeForm form)
{
    switch (form) {
    case UnicodeForm::Utf16LE: return "UTF-16LE";
    case UnicodeForm::Utf16BE: return "UTF-16BE";
    case UnicodeForm::Utf8: break;
    }
    return "UTF-8";
}

std::string Detect(const std::string& bytes)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                                                  &uchardet_delete);
    // Empty when the detector cannot be made or rejects the data; the caller treats empty as
    // unknown.
    if (!detector || uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0) return {};
    uchardet_data_end(detector.get());
    return uchardet_get_charset(detector.get());
}

// glibc's iconv passes code points past U+10FFFF through (up to the old five- and six-byte forms),
// where UTF-8 ends; everything else it writes is well formed.
bool PastUnicode(const std::string& utf8)
{
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // No UTF-8 sequence starts at 0xF5 or above, and 0xF4 followed by 0x90 or more encodes
        // past U+10FFFF: F4 90 80 80 is U+110000.
        if (byte >= 0xF5 || (byte == 0xF4 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x90))
            return true;
    }
    return false;
}

std::optional<std::string> Convert(const std::string& text, const char* from, std::string* error)
{
    const iconv_t cd = iconv_open("UTF-8", from);
    if (cd == iconv_t(-1)) {
        *error = subtitle_errors::kUnknownEncoding;
        return std::nullopt;
    }
    // Starts at twice the input plus 16, so 100 bytes get 216. A single-byte charset can need up
    // to three bytes per byte, so the buffer may have to grow.
    std::string out(text.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    size_t done = 0;
    while (inLeft > 0) {
        char* outPtr = out.data() + done;
        size_t outLeft = out.size() - done;
        const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Recomputed from outPtr because a resize may move the buffer. iconv has already advanced
        // in and inLeft.
        done = size_t(outPtr - out.data());
        // A count other than -1 means all input was consumed.
        if (result != size_t(-1)) break;
        if (errno == E2BIG) {
            // Output full: the buffer doubles and the loop resumes where iconv stopped.
            out.resize(out.size() * 2);
            continue;
        }
        // Any other error, such as an invalid or truncated sequence, is invalid text.
        iconv_close(cd);
        *error = subtitle_errors::kInvalidText;
        return std::nullopt;
    }
    iconv_close(cd);
    out.resize(done);
    if (PastUnicode(out)) {
        *error = subtitle_errors::kInvalidText;
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<std::string> SubtitleTextToUtf8(const std::string& bytes, std::string* error)
{
    if (const auto mark = ReadByteOrderMark(bytes))
        return Convert(bytes.substr(mark->size), IconvName(mark->form), error);
    const std::string charset = Detect(bytes);
    if (charset.empty()) {
        *error = subtitle_errors::kUnknownEncoding;
        return std::nullopt;
    }
    // ASCII and UTF-8 still pass through iconv, so invalid UTF-8 is caught.
    if (charset == "ASCII" || charset == "UTF-8") return Convert(bytes, "UTF-8", error);
    return Convert(bytes, charset.c_str(), error);
}
