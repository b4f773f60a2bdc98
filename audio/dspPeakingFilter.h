#pragma once
// A second-order peaking section (the audio-EQ-cookbook biquad): the given gain at the centre
// frequency, unity far from it, the bandwidth set by Q.
#include <cstdint>

class TDCPeakingFilter {
public:
    // The last two inputs and outputs of one channel.
    struct History {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    // Passes the signal unchanged.
    TDCPeakingFilter() = default;

    // A centre at or beyond half the sampling rate, a Q of 0 or less, or values that are not
    // finite give a section that passes the signal unchanged, rather than an unstable one.
    TDCPeakingFilter(double frequency, double gainDB, double q, int32_t rate);

    double Run(double x, History& history) const;

private:
    // Normalised so that the output's own coefficient is 1.
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
};
