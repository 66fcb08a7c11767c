#include "propagate/orbit_geometry.h"

#include <cfloat>
#include <cmath>

namespace twobody {

double periapsis_distance(const StateVector& s, double alpha, double mu) {
    const double hx = s.ry * s.vz - s.rz * s.vy;
    const double hy = s.rz * s.vx - s.rx * s.vz;
    const double hz = s.rx * s.vy - s.ry * s.vx;
    const double h2 = hx * hx + hy * hy + hz * hz;
    const double e = std::sqrt(std::fmax(0.0, 1.0 + alpha * h2 / (mu * mu)));
    return (h2 / mu) / (1.0 + e);
}

double root_bound(const StateVector& s, double alpha, double mu, double t) {
    const double periapsis = periapsis_distance(s, alpha, mu);
    if (mu > 0.0 && periapsis > 0.0 && std::isfinite(periapsis)) {
        return 2.0 * std::fabs(t) / periapsis;
    }
    return INFINITY;
}

}  // namespace twobody
