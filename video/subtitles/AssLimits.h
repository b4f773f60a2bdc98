#pragma once
// Bounds on what an ASS script may ask libass to draw. libass renders a line whole, off-screen
// parts included, so a 10,000-pixel font, a drawing 20,000 pixels wide or a screen-sized border
// costs seconds and gigabytes per frame. Sizes past what any real script uses are brought down to
// the bound; everything else is left byte for byte.
#include <string>
#include <string_view>

// The script's own pixel grid, from its header (libass's defaults when it names none).
struct AssCanvas {
    double width = 384;
    double height = 288;
};

AssCanvas ReadAssCanvas(std::string_view header);

// The header with its styles' sizes, scales, outlines and shadows bounded.
std::string LimitAssHeader(std::string_view header, const AssCanvas& canvas);
// An event line ("ReadOrder,Layer,...,Text") with the sizes in its override tags, vector clips
// and drawings bounded.
std::string LimitAssEvent(std::string_view line, const AssCanvas& canvas);
