#include "calc/sieve/time_left.h"

#include <gtest/gtest.h>

#include <cmath>

namespace teilerwerk {
namespace {

struct Growth {
    const char* name;
    // The share found grows as (time / total)^exponent.
    double exponent;
};

class TimeLeftTest : public testing::TestWithParam<Growth> { };

// A sieve whose cycles grow as the square of the time would be told to need three times too long
// by a straight line through its share so far; the estimate follows the growth instead.
TEST_P(TimeLeftTest, FollowsTheShareAsItGrows)
{
    constexpr double Total = 600.0;
    TimeLeft timeLeft;
    for (double time = 1.0; time <= 0.9 * Total; time += 1.0) {
        const double share = std::pow(time / Total, GetParam().exponent);
        const double left = timeLeft.Estimate(time, share);
        if (share < 0.02) {
            EXPECT_EQ(left, -1.0) << "at " << time << " s";
        } else if (time >= 0.25 * Total) {
            EXPECT_NEAR(left, Total - time, 0.01 * Total) << "at " << time << " s";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shares, TimeLeftTest,
    testing::Values(Growth{"steady", 1.0}, Growth{"square", 2.0}, Growth{"between", 1.6}),
    [](const testing::TestParamInfo<Growth>& info) { return info.param.name; });

TEST(TimeLeftRestartTest, ANewGoalStartsTheGrowthAgain)
{
    TimeLeft timeLeft;
    for (double time = 1.0; time <= 100.0; time += 1.0) {
        timeLeft.Estimate(time, time / 100.0);
    }
    timeLeft.Restart();
    // After the restart only the new shares count: halfway at 110 s, another 110 s at the same pace.
    EXPECT_NEAR(timeLeft.Estimate(110.0, 0.5), 110.0, 1e-9);
}

}  // namespace
}  // namespace teilerwerk
