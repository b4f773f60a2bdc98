// The VobSub index reader on any index contents, from memory. Its pictures are one small MPEG
// program stream (a 2 x 2 DVD subpicture at 0.5 s, at file position 0) written once to a
// temporary folder: libavformat opens the pictures' file by name.
#include "video/subtitles/SubtitleFile.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// One pack header, one private stream 1 packet (PTS 0) carrying a subpicture on substream 0x20,
// the program end code.
constexpr uint8_t kPictures[] = {
    0x00, 0x00, 0x01, 0xBA, 0x44, 0x00, 0x04, 0x00, 0x04, 0x01, 0x01, 0x89, 0xC3, 0xF8,  // pack header
    0x00, 0x00, 0x01, 0xBD, 0x00, 0x2D, 0x81, 0x80, 0x05, 0x21, 0x00, 0x01, 0x00, 0x01,  // PES header
    0x20,                                                                                // substream
    0x00, 0x24, 0x00, 0x06,                    // subpicture size, control sequences at 6
    0x90, 0x90,                                // top and bottom line: two pixels of colour 1
    0x00, 0x00, 0x00, 0x1E,                    // at once; next sequence at 30
    0x03, 0x32, 0x10, 0x04, 0xFF, 0xFF,        // colours, opacities
    0x05, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01,  // area (0, 0) to (1, 1)
    0x06, 0x00, 0x04, 0x00, 0x05, 0x01, 0xFF,  // line offsets, show
    0x00, 0x64, 0x00, 0x1E, 0x02, 0xFF,        // later: hide
    0x00, 0x00, 0x01, 0xB9,                    // end
};

// The pictures' file, written at the first input and removed with its folder at exit.
class PicturesFile {
public:
    PicturesFile()
        : folder_(std::filesystem::temp_directory_path() / ("orbisk-fuzz-vobsub-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder_);
        std::ofstream(Path(), std::ios::binary).write(reinterpret_cast<const char*>(kPictures), sizeof kPictures);
    }
    ~PicturesFile() { std::filesystem::remove_all(folder_); }
    std::string Path() const { return (folder_ / "pictures.sub").string(); }

private:
    std::filesystem::path folder_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    av_log_set_level(AV_LOG_QUIET);  // the reader's complaints about each broken input
    static const PicturesFile pictures;
    std::string error;
    const auto track = ReadVobSubIndex(std::string(reinterpret_cast<const char*>(data), size), pictures.Path(), &error);
    if (!track && error.empty()) __builtin_trap();  // a refusal says why
    return 0;
}
