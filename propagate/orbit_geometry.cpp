#include "propagate/orbit_geometry.h"

#include <cmath>

namespace twobody {

double root_bound(const StateVector& s, double alpha, double mu, double t) {
    const double periapsis = periapsis_distance(s, alpha, mu);
    if (mu > 0.0 && periapsis > 0.0 && std::isfinite(periapsis)) {
        return 2.0 * std::fabs(t) / periapsis;
    }
    return INFINITY;
}

}  // namespace twobody
