/*
 * Tests the playback speed steps: each step moves about a tenth and lands on a multiple of 0.05,
 * staying between 0.25 and 4.0.
 */
#include "ui/commands/SpeedSteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Applies step to its own result steps times and returns each result without the start: Walk(1.0,
// FasterSpeed, 2) gives 1.1, 1.2.
std::vector<double> Walk(double from, double (*step)(double), int steps)
{
    std::vector<double> speeds;
    for (double speed = from; steps-- > 0;) speeds.push_back(speed = step(speed));
    return speeds;
}

void ExpectSpeeds(const std::vector<double>& got, const std::vector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "step " << i;
}

TEST(SpeedStepsTest, StepsAreATenthRoundedTo5HundredthsAndStopAtTheEnds)
{
    // 1.3 × 1.1 is 1.43, which lands on 1.45; from 3.8 the next step stops at 4.0 and stays there.
    ExpectSpeeds(Walk(1.0, FasterSpeed, 16),
                 {1.1, 1.2, 1.3, 1.45, 1.6, 1.75, 1.95, 2.15, 2.35, 2.6, 2.85, 3.15, 3.45, 3.8, 4.0, 4.0});
    ExpectSpeeds(Walk(1.0, SlowerSpeed, 14),
                 {0.9, 0.8, 0.75, 0.7, 0.65, 0.6, 0.55, 0.5, 0.45, 0.4, 0.35, 0.3, 0.25, 0.25});
    // Back up through 1.0 from a step below it.
    EXPECT_NEAR(FasterSpeed(0.9), 1.0, 1e-9);
    EXPECT_NEAR(FasterSpeed(0.25), 0.3, 1e-9);
}

}  // namespace
