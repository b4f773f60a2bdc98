#include "audio/dspPeakingFilter.h"

#include <cmath>
#include <numbers>

TDCPeakingFilter::TDCPeakingFilter(double frequency, double gainDB, double q, int32_t rate)
{
    const bool usable = std::isfinite(frequency) && std::isfinite(gainDB) && std::isfinite(q) && rate > 0 &&
                        frequency > 0.0 && frequency < rate / 2.0 && q > 0.0;
    if (!usable) return;

    // a is the square root of the linear gain, 10^(gainDB/40): for 6 dB it is about 1.41, and for
    // 0 dB it is 1, which makes the section flat.
    const double a = std::pow(10.0, gainDB / 40.0);
    const double w0 = 2.0 * std::numbers::pi * frequency / rate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double cosW0 = std::cos(w0);
    const double a0 = 1.0 + alpha / a;
    b0_ = (1.0 + alpha * a) / a0;
    b1_ = -2.0 * cosW0 / a0;
    b2_ = (1.0 - alpha * a) / a0;
    a1_ = -2.0 * cosW0 / a0;
    a2_ = (1.0 - alpha / a) / a0;
}

double TDCPeakingFilter::Run(double x, History& history) const
{
    // The output needs the two previous inputs and outputs, so the history must shift after y is
    // formed and not before.
    const double y = b0_ * x + b1_ * history.x1 + b2_ * history.x2 - a1_ * history.y1 - a2_ * history.y2;
    history.x2 = history.x1;
    history.x1 = x;
    history.y2 = history.y1;
    history.y1 = y;
    return y;
}
