/*
 * Takes alpha's rounding as three eps of v^2 plus 2 mu / r, undiminished where the two nearly
 * cancel.
 */
#include "propagate/accuracy_estimate.h"

#include <cfloat>
#include <cmath>

namespace twobody {

double propagation_alpha_rounding(const StateVector& s, double mu) {
    const double r = vector_length(s.rx, s.ry, s.rz);
    const double v = vector_length(s.vx, s.vy, s.vz);
    return 3.0 * DBL_EPSILON * (v * v + 2.0 * std::fabs(mu) / r);
}

}  // namespace twobody
