/*
 * Measures the gap between two states as Euclidean lengths divided by those of the expected state,
 * whose position and velocity must therefore both be nonzero.
 */
#include "tests/support/state_difference.h"

#include <cmath>

namespace twobody {

double euclidean_length(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

double relative_state_error(const StateVector& expected, const StateVector& actual) {
    // Expected (3, 4, 0) against actual (3, 4, 1) gives 1 / 5 = 0.2.
    const double position =
        euclidean_length(actual.rx - expected.rx, actual.ry - expected.ry, actual.rz - expected.rz) /
        euclidean_length(expected.rx, expected.ry, expected.rz);
    const double velocity =
        euclidean_length(actual.vx - expected.vx, actual.vy - expected.vy, actual.vz - expected.vz) /
        euclidean_length(expected.vx, expected.vy, expected.vz);
    return std::fmax(position, velocity);
}

}  // namespace twobody
