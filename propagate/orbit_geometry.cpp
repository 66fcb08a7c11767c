#include "propagate/orbit_geometry.h"

#include <cfloat>
#include <cmath>

namespace twobody {

double propagation_alpha_rounding(const StateVector& s, double mu) {
    const double r = vector_length(s.rx, s.ry, s.rz);
    const double v = vector_length(s.vx, s.vy, s.vz);
    return alpha_rounding(r, v, mu);
}

}  // namespace twobody
