/*
 * Computes the window's video area for a picture from its height, aspect ratio and the screen
 * size, in one function without state.
 */
#include "ui/main/OptimalSize.h"

#include <cmath>

namespace {

// To one decimal, halves to even, as single precision.
float RoundToTenth(double value) { return float(std::nearbyint(value * 10) / 10); }

}  // namespace

QSize OptimalVideoArea(int frameHeight, double aspect, QSize screen)
{
    const double h = frameHeight;
    const double w = std::nearbyint(h * aspect);
    if (w <= 0 || h <= 0 || screen.isEmpty()) return {};
    const float rx = RoundToTenth(screen.width() / w);
    const float ry = RoundToTenth(screen.height() / h);
    // Example: 1080 lines at 16/9 give w 1920; on a 1920 x 1080 screen rx equals ry, so the
    // divisor is trunc(1.2) + 1 = 2, giving 960 x 540.
    double divisor = rx > ry ? std::trunc(h * 1.2 / screen.height()) + 1 : std::trunc(w * 1.2 / screen.width()) + 1;
    // Example: 360 lines at 4/3 give 480 x 360, enlarged to 640 x 480.
    if (h < 400) divisor = 0.75;
    return {int(std::nearbyint(w / divisor)), int(std::nearbyint(h / divisor))};
}
