/*
 * Finds the subtitle files that sit beside a medium. A match is a regular file in the same
 * directory whose stem is the medium's stem, either alone or followed by a dot and a language
 * part. Its extension must be one of the listed ones, compared case-insensitively. Filesystem
 * failures go into an error_code instead of throwing, and the found paths are sorted by name.
 */
#include "video/subtitles/SideFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace {

constexpr std::array<const char*, 7> kExtensions = {".srt", ".ass", ".ssa", ".vtt", ".sub", ".idx", ".smi"};

std::string Lower(std::string s)
{
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Words that may follow the language, marking what kind of subtitles a file holds.
constexpr std::array<const char*, 6> kKindWords = {"forced", "sdh", "cc", "hi", "default", "full"};

bool IsWord(const std::string& word)
{
    // A word is 1 to 16 characters of letters, digits, '-' or '_', so an empty part from
    // "film..srt" fails.
    return !word.empty() && word.size() <= 16 && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

// A language part is one word (rus, en, pt-BR, or a tag such as utf8 or 2), then optionally words
// of kind (eng.forced, en.sdh.forced); other dotted names (film.part.two) are other media's.
bool IsLanguagePart(const std::string& part)
{
    size_t start = 0;
    for (int word = 0;; ++word) {
        const size_t dot = part.find('.', start);
        const std::string text = part.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!IsWord(text)) return false;
        // Every word after the first must be a kind word. "eng.forced" passes, while "film.part"
        // fails because "part" is not one.
        if (word > 0 && std::find(kKindWords.begin(), kKindWords.end(), Lower(text)) == kKindWords.end()) return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

}  // namespace

bool IsSubtitleFileName(const std::string& path)
{
    const std::string extension = Lower(std::filesystem::path(path).extension().string());
    return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

std::vector<std::string> FindSideSubtitles(const std::string& mediumPath)
{
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code failed;
    const fs::path medium(mediumPath);
    // A URL or a missing path is no regular file, so nothing is returned.
    if (!fs::is_regular_file(medium, failed)) return found;
    const std::string stem = medium.stem().string();
    for (const fs::directory_entry& entry : fs::directory_iterator(medium.parent_path(), failed)) {
        const fs::path& path = entry.path();
        if (path == medium || !entry.is_regular_file(failed) || !IsSubtitleFileName(path.string())) continue;
        const std::string base = path.stem().string();  // film or film.rus
        // Example with stem "film": "film" and "film.rus" pass. "filmx" fails because the
        // character after the stem is not a dot, and "other" fails the prefix test.
        if (base.compare(0, stem.size(), stem) != 0) continue;
        if (base.size() > stem.size() && (base[stem.size()] != '.' || !IsLanguagePart(base.substr(stem.size() + 1))))
            continue;
        // A .sub with an .idx beside it is left out, since the pair is listed through its index.
        // Both cases of the index extension are tried because the extension match itself ignores
        // case, while the filesystem may not.
        if (Lower(path.extension().string()) == ".sub") {
            fs::path index = path;
            if (fs::exists(index.replace_extension(".idx"), failed) ||
                fs::exists(index.replace_extension(".IDX"), failed))
                continue;  // listed by its index
        }
        found.push_back(path.string());
    }
    std::sort(found.begin(), found.end());
    return found;
}
