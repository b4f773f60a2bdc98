#pragma once
// How a stored video picture is turned to be seen upright (a phone's portrait film is stored
// lying on its side). It travels in VIDEOINFOHEADER2::dwReserved2, which the older types leave
// 0, the upright picture: bits 0-1 the clockwise quarter turns, bit 2 a left-right mirror taken
// before the turn. Any other bit set means the block is not ours and is read as upright.
#include <cstdint>

struct PictureOrientation {
    int quarterTurns = 0;  // clockwise, 0..3
    bool mirrored = false;

    // Whether the upright picture's width is the stored height.
    bool Transposed() const { return quarterTurns % 2 != 0; }
    uint32_t Packed() const { return uint32_t(quarterTurns & 3) | (mirrored ? 4u : 0u); }
    static PictureOrientation Unpacked(uint32_t bits)
    {
        if (bits & ~7u) return {};
        return {int(bits & 3), (bits & 4) != 0};
    }
    // Where a point of the upright picture lies in the stored one; both in 0..1 from the top left.
    void UprightToStored(double& x, double& y) const
    {
        for (int i = 0; i < quarterTurns; ++i) {  // undo a clockwise turn: (x, y) <- (y, 1 - x)
            const double turnedX = y;
            y = 1 - x;
            x = turnedX;
        }
        if (mirrored) x = 1 - x;
    }
    friend bool operator==(const PictureOrientation&, const PictureOrientation&) = default;
};
