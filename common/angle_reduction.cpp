/*
 * Takes the remainder by a full turn, then shifts it at most once.
 */
#include "common/angle_reduction.h"

#include "common/fault_math.h"
#include "common/records.h"

namespace twobody {

double angle_within_half_turn(double degrees) {
    double angle = checked_fmod(degrees, full_turn_degrees);
    if (angle > half_turn_degrees) {
        angle = angle - full_turn_degrees;
    } else if (angle <= -half_turn_degrees) {
        angle = angle + full_turn_degrees;
    }
    // A -0 compares equal to 0, so the -0 remainder of -720 becomes +0.
    if (angle == 0.0) {
        angle = 0.0;
    }
    return angle;
}

}  // namespace twobody
