// Quantities of the orbit of a state that the solve and the accuracy
// estimate need besides the time equation.
#pragma once

#include <cfloat>
#include <cmath>

#include "common/records.h"

namespace twobody {

// Length of (x, y, z), also where the squares overflow or underflow.
inline double vector_length(double x, double y, double z) {
    const double sum = x * x + y * y + z * z;
    if (sum > DBL_MIN && sum <= DBL_MAX) {
        return std::sqrt(sum);
    }
    return std::hypot(std::hypot(x, y), z);
}

// Distance of the periapsis of the orbit of s, from the angular momentum and
// the eccentricity that alpha = v^2 - 2 mu / r gives: 0 for a radial orbit.
double periapsis_distance(const StateVector& s, double alpha, double mu);

// Bound of the root: the distance never falls below the periapsis, and the
// time of flight is the integral of the distance over psi, so the root lies
// within |t| / periapsis; twice that leaves room for rounding. A trial beyond
// it has lost the digits of its time equation. Infinite where there is no
// periapsis to bound it (a radial orbit, mu of 0 or below).
double root_bound(const StateVector& s, double alpha, double mu, double t);

}  // namespace twobody
