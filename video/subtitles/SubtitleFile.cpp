#include "video/subtitles/SubtitleFile.h"

#include "video/subtitles/SubtitleErrors.h"
#include "video/subtitles/TextEncoding.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// Larger text files are not subtitles: a film's script is well under a megabyte, a heavily
// typeset one a few; libass keeps about fifteen times a file's size.
constexpr uintmax_t kMaxTextBytes = 16u << 20;
constexpr int kIoBufferBytes = 64 << 10;

struct InputClose {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using InputPtr = std::unique_ptr<AVFormatContext, InputClose>;

// The converted text, read by libavformat through a memory reader.
struct MemoryReader {
    std::string text;
    size_t position = 0;

    static int Read(void* opaque, uint8_t* buffer, int size)
    {
        auto* self = static_cast<MemoryReader*>(opaque);
        const size_t left = self->text.size() - self->position;
        if (left == 0) return AVERROR_EOF;
        const size_t n = std::min(left, size_t(size));
        std::memcpy(buffer, self->text.data() + self->position, n);
        self->position += n;
        return int(n);
    }
    static int64_t Seek(void* opaque, int64_t offset, int whence)
    {
        auto* self = static_cast<MemoryReader*>(opaque);
        if (whence == AVSEEK_SIZE) return int64_t(self->text.size());
        const int64_t base = whence == SEEK_CUR   ? int64_t(self->position)
                             : whence == SEEK_END ? int64_t(self->text.size())
                                                  : 0;
        const int64_t target = base + offset;
        if (target < 0 || target > int64_t(self->text.size())) return -1;
        self->position = size_t(target);
        return target;
    }
};

struct IoFree {
    void operator()(AVIOContext* io) const
    {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

std::string Lower(std::string s)
{
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// VobSub is read through its index, which names the pictures' file itself.
bool IsVobSub(const std::filesystem::path& path, std::filesystem::path* index)
{
    const std::string extension = Lower(path.extension().string());
    if (extension == ".idx") {
        *index = path;
        return true;
    }
    if (extension != ".sub") return false;
    for (const char* name : {".idx", ".IDX"}) {
        std::filesystem::path candidate = path;
        candidate.replace_extension(name);
        if (std::filesystem::is_regular_file(candidate)) {
            *index = candidate;
            return true;
        }
    }
    return false;
}

std::unique_ptr<SubtitleTrack> DecodeAll(AVFormatContext* input, std::string* error)
{
    if (avformat_find_stream_info(input, nullptr) < 0) {
        *error = subtitle_errors::kUnreadableStreams;
        return nullptr;
    }
    const int stream = av_find_best_stream(input, AVMEDIA_TYPE_SUBTITLE, -1, -1, nullptr, 0);
    if (stream < 0) {
        *error = subtitle_errors::kNoSubtitles;
        return nullptr;
    }
    const AVStream* s = input->streams[stream];
    auto track = SubtitleTrack::Open(*s->codecpar, {}, true);
    if (!track) {
        *error = subtitle_errors::kUndecodable;
        return nullptr;
    }
    PacketPtr packet(av_packet_alloc());
    while (packet && av_read_frame(input, packet.get()) >= 0) {
        if (packet->stream_index == stream && packet->pts != AV_NOPTS_VALUE) {
            const int64_t start = av_rescale_q(packet->pts, s->time_base, {1, 1000});
            std::optional<int64_t> end;
            if (packet->duration > 0) end = start + av_rescale_q(packet->duration, s->time_base, {1, 1000});
            track->Decode(packet->data, packet->size, start, end);
        }
        av_packet_unref(packet.get());
    }
    return track;
}

// The file's bytes: a text file, or a VobSub index, of at most kMaxTextBytes.
std::optional<std::string> ReadTextBytes(const std::filesystem::path& path, std::string* error)
{
    std::error_code failed;
    const uintmax_t bytes = std::filesystem::file_size(path, failed);
    if (failed || bytes > kMaxTextBytes) {
        *error = failed ? subtitle_errors::kCannotRead : subtitle_errors::kTooLarge;
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) {
        *error = subtitle_errors::kCannotRead;
        return std::nullopt;
    }
    return raw;
}

// Opens bytes with libavformat through a memory reader, under the given name (the probe weighs
// its extension), and decodes every line.
std::unique_ptr<SubtitleTrack> DecodeFromMemory(std::string bytes, const std::string& name, const AVInputFormat* format,
                                                AVDictionary** options, const char* unopened, std::string* error)
{
    MemoryReader reader{std::move(bytes)};
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferBytes));
    if (!buffer) return nullptr;
    std::unique_ptr<AVIOContext, IoFree> io(
        avio_alloc_context(buffer, kIoBufferBytes, 0, &reader, &MemoryReader::Read, nullptr, &MemoryReader::Seek));
    if (!io) {
        av_free(buffer);
        return nullptr;
    }
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened) return nullptr;
    opened->pb = io.get();
    opened->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&opened, name.c_str(), format, options) < 0) {
        *error = unopened;
        return nullptr;
    }
    const InputPtr input(opened);
    return DecodeAll(input.get(), error);
}

// libavformat's VobSub reader opens the pictures' file beside the index by this rule itself.
std::filesystem::path PicturesOfIndex(const std::filesystem::path& index)
{
    std::string name = index.string();
    name.replace(name.size() - 3, 3, index.extension() == ".IDX" ? "SUB" : "sub");
    return name;
}

std::unique_ptr<SubtitleTrack> LoadVobSub(const std::filesystem::path& index, std::string* error)
{
    // Checked before anything opens it: opening a FIFO or a device would wait for a writer for
    // good (the pictures' file is checked the same way when it is opened).
    std::error_code failed;
    if (!std::filesystem::is_regular_file(index, failed)) {
        *error = subtitle_errors::kCannotRead;
        return nullptr;
    }
    std::optional<std::string> bytes = ReadTextBytes(index, error);
    if (!bytes) return nullptr;
    return ReadVobSubIndex(std::move(*bytes), PicturesOfIndex(index).string(), error);
}

}  // namespace

std::unique_ptr<SubtitleTrack> LoadSubtitleFile(const std::string& name, std::string* error)
{
    const std::filesystem::path path(name);
    if (!std::filesystem::is_regular_file(path)) {
        *error = subtitle_errors::kNoSuchFile;
        return nullptr;
    }
    std::filesystem::path index;
    if (IsVobSub(path, &index)) return LoadVobSub(index, error);
    std::optional<std::string> raw = ReadTextBytes(path, error);
    return raw ? ReadSubtitleText(std::move(*raw), name, error) : nullptr;
}

std::unique_ptr<SubtitleTrack> ReadSubtitleText(std::string raw, const std::string& nameForProbe, std::string* error)
{
    std::optional<std::string> text = SubtitleTextToUtf8(raw, error);
    if (!text) return nullptr;
    return DecodeFromMemory(std::move(*text), nameForProbe, nullptr, nullptr, subtitle_errors::kNotSubtitles, error);
}

std::unique_ptr<SubtitleTrack> ReadVobSubIndex(std::string index, const std::string& picturesPath, std::string* error)
{
    // libavformat opens the pictures' file by name itself: a FIFO or a device there would be
    // waited on for good.
    std::error_code failed;
    if (!std::filesystem::is_regular_file(picturesPath, failed)) {
        *error = subtitle_errors::kCannotRead;
        return nullptr;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "sub_name", picturesPath.c_str(), 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    auto track = DecodeFromMemory(std::move(index), "index.idx", av_find_input_format("vobsub"), &options,
                                  subtitle_errors::kNotVobSubIndex, error);
    av_dict_free(&options);
    return track;
}
