#include "common/angle_reduction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace twobody {
namespace {

TEST(AngleWithinHalfTurn, BringsAnglesIntoMinus180To180Exactly) {
    struct Case {
        double degrees;
        double angle;
    };
    const Case cases[] = {{180.0, 180.0},   {-180.0, 180.0},  {540.0, 180.0},
                          {190.0, -170.0},  {-190.0, 170.0},  {360.0, 0.0},
                          {-0.0, 0.0},      {-720.0, 0.0},    {-1e-20, -1e-20},
                          {1e-300, 1e-300}, {3959.5, -0.5},   {0x1p60, 136.0}};  // 2^60 = 360 k + 136
    for (const Case& c : cases) {
        const double angle = angle_within_half_turn(c.degrees);
        EXPECT_EQ(angle, c.angle) << c.degrees;
        EXPECT_EQ(std::signbit(angle), std::signbit(c.angle)) << c.degrees;
    }
    // An angle and the angle a whole number of turns away, both doubles,
    // give the same value exactly.
    for (int k = -1000; k <= 1000; k += 7) {
        EXPECT_EQ(angle_within_half_turn(-37.25 + 360.0 * k), -37.25) << k;
        EXPECT_EQ(angle_within_half_turn(179.75 + 360.0 * k), 179.75) << k;
    }
}

}  // namespace
}  // namespace twobody
