#include "propagate/orbit_geometry.h"

#include <cfloat>
#include <cmath>

namespace twobody {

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
