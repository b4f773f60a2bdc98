#include "ui/commands/SpeedSteps.h"

#include "platform/dshow/GraphInterfaces.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kStepFactor = 1.1;
constexpr double kRounding = 0.05;

double Rounded(double speed) { return std::round(speed / kRounding) * kRounding; }

double Offered(double speed) { return std::clamp(speed, kMinimumPlaybackRate, kMaximumPlaybackRate); }

}  // namespace

// Rounding never takes a step back to where it started (0.25 * 1.1 rounds to 0.25 again).
double FasterSpeed(double speed) { return Offered(std::max(Rounded(speed * kStepFactor), Rounded(speed) + kRounding)); }

double SlowerSpeed(double speed) { return Offered(std::min(Rounded(speed / kStepFactor), Rounded(speed) - kRounding)); }
