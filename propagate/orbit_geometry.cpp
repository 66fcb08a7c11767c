/*
 * Bounds the rounding of a start's alpha, first rebuilding r0 and alpha with the set-up's own
 * functions.
 */
#include "propagate/orbit_geometry.h"

#include <cfloat>
#include <cmath>

#include "propagate/time_equation.h"

namespace twobody {

double propagation_alpha_rounding(const StateVector& s, double mu) {
    double r0 = 0.0;
    double sigma0 = 0.0;
    set_up_distance(s, r0, sigma0);
    return alpha_rounding(s, set_up_alpha(s, mu, r0));
}

}  // namespace twobody
