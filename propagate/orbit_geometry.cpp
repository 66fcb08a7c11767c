#include "propagate/orbit_geometry.h"

#include <cfloat>
#include <cmath>

namespace twobody {

double propagation_alpha_rounding(const StateVector& s, double mu) {
    const double r = vector_length(s.rx, s.ry, s.rz);
    const double v = vector_length(s.vx, s.vy, s.vz);
    return alpha_rounding(r, v, mu);
}

double root_bound(const StateVector& s, double alpha, double mu, double t) {
    const double periapsis = periapsis_distance(s, alpha, mu);
    if (mu > 0.0 && periapsis > 0.0 && std::isfinite(periapsis)) {
        // Where 2 |t| / periapsis underflows, the root rounds to 0 or to the
        // smallest double, which the bound keeps.
        return std::fmax(2.0 * std::fabs(t) / periapsis, DBL_TRUE_MIN);
    }
    return INFINITY;
}

}  // namespace twobody
