#include "video/subtitles/AssLimits.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// A glyph half the screen tall, twice enlarged, is the largest any real script draws; borders
// and shadows stay within a twentieth of the screen; drawings and vector clips within twice
// its size either way. Measured with libass 0.17 on a 1080-line canvas: twenty lines at these
// bounds with the largest blur render in under a second and 250 MB, where one unbounded line
// took 15 s and 2.5 GB.
constexpr double kFontShareOfHeight = 0.5;
constexpr double kMaxScalePercent = 200;
constexpr double kBorderShareOfHeight = 1.0 / 20;
constexpr double kDrawingScreens = 2;
// Past this a drawing's scale level divides its coordinates to nothing anyway.
constexpr int kMaxDrawingLevel = 30;

struct Bounds {
    double fontSize;
    double border;
    double coordinate;  // at drawing level 1
};

Bounds BoundsOf(const AssCanvas& canvas)
{
    return {canvas.height * kFontShareOfHeight, canvas.height * kBorderShareOfHeight,
            std::max(canvas.width, canvas.height) * kDrawingScreens};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A number as libass reads one (sign, digits, fraction, exponent) at `pos`; its end, or `pos`.
size_t NumberEnd(std::string_view s, size_t pos)
{
    size_t i = pos;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t digits = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i;
    }
    if (i == digits || (i == digits + 1 && s[digits] == '.')) return pos;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t exponent = i + 1;
        if (exponent < s.size() && (s[exponent] == '+' || s[exponent] == '-')) ++exponent;
        if (exponent < s.size() && IsDigit(s[exponent])) {
            i = exponent;
            while (i < s.size() && IsDigit(s[i])) ++i;
        }
    }
    return i;
}

// Short where that stays within `bound` (read back, the text must not be over it again), else exact.
std::string Format(double value, double bound)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    if (std::fabs(std::strtod(text, nullptr)) > bound) std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Copies the number at `*pos` to `out`, brought within [-bound, bound] (or [.., bound] when
// `signedBound` is false), and moves past it. Anything else is left to the caller.
bool CopyLimited(std::string_view s, size_t* pos, double bound, bool signedBound, std::string& out)
{
    const size_t end = NumberEnd(s, *pos);
    if (end == *pos) return false;
    const std::string text(s.substr(*pos, end - *pos));
    const double value = std::strtod(text.c_str(), nullptr);
    const bool over = !std::isfinite(value) || value > bound || (signedBound && value < -bound);
    // The bound written in must not join what came before it ("2+99999", ".5e.9e9" and
    // "1e++9999" are two numbers each, but would read as one with the bound in place).
    if (over && !out.empty() && std::string_view("0123456789.eE+-").find(out.back()) != std::string_view::npos)
        out += ' ';
    out +=
        over ? Format(std::isnan(value) ? 0 : std::clamp(value, signedBound ? -bound : -HUGE_VAL, bound), bound) : text;
    // What followed the number ("1e999e9", "9999.5.5") must not become part of the bound one.
    if (over && end < s.size() && (s[end] == '.' || s[end] == 'e' || s[end] == 'E')) out += ' ';
    *pos = end;
    return true;
}

double LevelFactor(int level) { return std::ldexp(1.0, std::clamp(level, 1, kMaxDrawingLevel) - 1); }

// The coordinates of a drawing's commands ("m 0 0 l 100 0 ...") between `begin` and `end`.
void CopyDrawing(std::string_view s, size_t begin, size_t end, double bound, std::string& out)
{
    size_t i = begin;
    while (i < end) {
        if ((IsDigit(s[i]) || s[i] == '-' || s[i] == '+' || s[i] == '.') &&
            CopyLimited(s.substr(0, end), &i, bound, true, out))
            continue;
        out += s[i++];
    }
}

// "\clip(...)"/"\iclip(...)" from its '(' at `*pos`: a vector clip ("[scale,] m ...") is a
// drawing and is copied up to its ')'; a rectangle is left to the caller as it is.
void CopyVectorClip(std::string_view s, size_t* pos, const Bounds& bounds, std::string& out)
{
    const size_t close = std::min(s.find(')', *pos), s.size());
    const std::string_view inside = s.substr(*pos + 1, close - *pos - 1);
    if (std::none_of(inside.begin(), inside.end(), [](char c) { return IsAlpha(c); })) return;
    size_t start = *pos + 1;
    int level = 1;
    if (const size_t comma = inside.find(','); comma != std::string_view::npos) {
        const std::string_view scale = Trimmed(inside.substr(0, comma));
        std::from_chars(scale.data(), scale.data() + scale.size(), level);
        start += comma + 1;
    }
    out += s.substr(*pos, start - *pos);
    CopyDrawing(s, start, close, bounds.coordinate * LevelFactor(level), out);
    *pos = close;
}

// One override block, from '{' to before its '}'; `drawingLevel` is the "\p" in force.
void CopyOverrides(std::string_view s, size_t begin, size_t end, const Bounds& bounds, int* drawingLevel,
                   std::string& out)
{
    const std::string_view block = s.substr(0, end);
    size_t i = begin;
    while (i < end) {
        if (block[i] != '\\') {
            out += block[i++];
            continue;
        }
        size_t nameEnd = i + 1;
        while (nameEnd < end && IsAlpha(block[nameEnd])) ++nameEnd;
        const std::string_view name = block.substr(i + 1, nameEnd - i - 1);
        out += block.substr(i, nameEnd - i);
        i = nameEnd;
        while (i < end && block[i] == ' ') out += block[i++];
        if (name == "fs") {
            CopyLimited(block, &i, bounds.fontSize, false, out);
        } else if (name == "fscx" || name == "fscy") {
            CopyLimited(block, &i, kMaxScalePercent, false, out);
        } else if (name == "bord" || name == "xbord" || name == "ybord" || name == "shad" || name == "xshad" ||
                   name == "yshad") {
            CopyLimited(block, &i, bounds.border, true, out);
        } else if (name == "p") {
            const size_t numberEnd = NumberEnd(block, i);
            int level = 0;
            std::from_chars(block.data() + i, block.data() + numberEnd, level);
            *drawingLevel = std::max(level, 0);
        } else if ((name == "clip" || name == "iclip") && i < end && block[i] == '(') {
            CopyVectorClip(block, &i, bounds, out);
        }
    }
}

std::vector<std::string_view> SplitFields(std::string_view text)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string_view::npos; start = comma + 1)
        fields.push_back(text.substr(start, comma - start));
    fields.push_back(text.substr(start));
    return fields;
}

std::optional<double> HeaderNumber(std::string_view header, std::string_view key)
{
    for (size_t start = 0; start < header.size();) {
        const size_t end = std::min(header.find('\n', start), header.size());
        const std::string_view line = Trimmed(header.substr(start, end - start));
        if (line.starts_with(key)) {
            const std::string value(Trimmed(line.substr(key.size())));
            char* parsed = nullptr;
            const double number = std::strtod(value.c_str(), &parsed);
            if (parsed != value.c_str() && std::isfinite(number) && number > 0) return number;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// The style fields bounded, by their names in the section's "Format:" line.
std::string LimitStyle(std::string_view line, const std::vector<std::string>& format, const Bounds& bounds)
{
    const size_t colon = line.find(':');
    std::vector<std::string_view> fields = SplitFields(line.substr(colon + 1));
    std::string out(line.substr(0, colon + 1));
    for (size_t f = 0; f < fields.size(); ++f) {
        if (f) out += ',';
        const std::string& name = f < format.size() ? format[f] : std::string();
        double bound = 0;
        bool signedBound = false;
        if (name == "Fontsize") bound = bounds.fontSize;
        else if (name == "ScaleX" || name == "ScaleY") bound = kMaxScalePercent;
        else if (name == "Outline" || name == "Shadow") bound = bounds.border, signedBound = true;
        const std::string_view field = fields[f];
        size_t pos = std::min(field.find_first_not_of(" \t"), field.size());
        std::string limited(field.substr(0, pos));
        if (bound > 0 && CopyLimited(field, &pos, bound, signedBound, limited)) {
            out += limited;
            out += field.substr(pos);
            continue;
        }
        out += field;
    }
    return out;
}

}  // namespace

AssCanvas ReadAssCanvas(std::string_view header)
{
    const std::optional<double> width = HeaderNumber(header, "PlayResX:");
    const std::optional<double> height = HeaderNumber(header, "PlayResY:");
    AssCanvas canvas;
    if (width && height) canvas = {*width, *height};
    else if (height) canvas = {*height * 4 / 3, *height};
    else if (width) canvas = {*width, *width * 3 / 4};
    return canvas;
}

std::string LimitAssHeader(std::string_view header, const AssCanvas& canvas)
{
    static const std::vector<std::string> kDefaultFormat = {
        "Name",       "Fontname", "Fontsize", "PrimaryColour", "SecondaryColour", "OutlineColour",
        "BackColour", "Bold",     "Italic",   "Underline",     "StrikeOut",       "ScaleX",
        "ScaleY",     "Spacing",  "Angle",    "BorderStyle",   "Outline",         "Shadow"};
    const Bounds bounds = BoundsOf(canvas);
    std::vector<std::string> format = kDefaultFormat;
    std::string out;
    out.reserve(header.size());
    for (size_t start = 0; start < header.size();) {
        const size_t newline = header.find('\n', start);
        const size_t end = newline == std::string_view::npos ? header.size() : newline + 1;
        const std::string_view line = header.substr(start, end - start);
        const std::string_view trimmed = Trimmed(line);
        if (trimmed.starts_with("[")) {
            format = kDefaultFormat;
        } else if (trimmed.starts_with("Format:")) {
            format.clear();
            for (std::string_view field : SplitFields(trimmed.substr(7))) format.emplace_back(Trimmed(field));
        } else if (trimmed.starts_with("Style:")) {
            // What surrounds the style (indent, spaces, the line's end) stays as it was.
            const size_t styleBegin = size_t(trimmed.data() - line.data());
            out += line.substr(0, styleBegin);
            out += LimitStyle(trimmed, format, bounds);
            out += line.substr(styleBegin + trimmed.size());
            start = end;
            continue;
        }
        out += line;
        start = end;
    }
    return out;
}

std::string LimitAssEvent(std::string_view line, const AssCanvas& canvas)
{
    const Bounds bounds = BoundsOf(canvas);
    std::string out;
    out.reserve(line.size());
    int drawingLevel = 0;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '{') {
            const size_t close = std::min(line.find('}', i), line.size());
            out += '{';
            CopyOverrides(line, i + 1, close, bounds, &drawingLevel, out);
            i = close;
            continue;
        }
        const size_t next = std::min(line.find('{', i), line.size());
        if (drawingLevel > 0) CopyDrawing(line, i, next, bounds.coordinate * LevelFactor(drawingLevel), out);
        else out += line.substr(i, next - i);
        i = next;
    }
    return out;
}
