// Quantities of the orbit of a state that the solve and the accuracy
// estimate need besides the time equation.
#pragma once

#include <cfloat>
#include <cmath>

#include "common/cross_product.h"
#include "common/records.h"
#include "propagate/lane_pack.h"

namespace twobody {

// A state in lanes: each component a pack.
template <class Real>
struct LaneState {
    Real rx, ry, rz, vx, vy, vz;
};

// The state of a numeric type: StateVector for double.
template <class Real>
struct StateType {
    using type = LaneState<Real>;
};
template <>
struct StateType<double> {
    using type = StateVector;
};
template <class Real>
using StateOf = typename StateType<Real>::type;

// Length of (x, y, z), also where the squares overflow or underflow.
template <class Real>
inline Real vector_length(const Real& x, const Real& y, const Real& z) {
    const Real sum = x * x + y * y + z * z;
    const MaskOf<Real> plain = (sum > Real(DBL_MIN)) & (sum <= Real(DBL_MAX));
    if (all(plain)) {
        return square_root(sum);
    }
    const auto scaled = [](double a, double b, double c) { return std::hypot(std::hypot(a, b), c); };
    return select(plain, square_root(sum), each_lane(scaled, x, y, z));
}

// The square of the angular momentum r x v of s, each component rounded
// as it comes (where r and v are nearly parallel it keeps few digits).
template <class Real>
Real plain_angular_momentum_squared(const StateOf<Real>& s) {
    const CrossProduct<Real> h = plain_angular_momentum(s);
    return h.x * h.x + h.y * h.y + h.z * h.z;
}

// Distance of the periapsis of the orbit of s, from the angular momentum and
// the eccentricity that alpha = v^2 - 2 mu / r gives: 0 for a radial orbit.
template <class Real>
Real periapsis_distance(const StateOf<Real>& s, const Real& alpha, const Real& mu) {
    const Real zero = 0.0;
    const Real one = 1.0;
    const Real h2 = plain_angular_momentum_squared<Real>(s);
    // The square root of max(0, e^2), 0 for a NaN.
    const Real e_squared = one + alpha * h2 / (mu * mu);
    const Real e = square_root(select(e_squared > zero, e_squared, zero));
    return (h2 / mu) / (one + e);
}

// The rounding of alpha = v^2 - 2 mu / r of a start at distance r with
// speed v: about 3 eps of v^2 + 2 |mu| / r (v^2 and r each carry about an
// eps, the three sums each half of one of their largest term).
template <class Real>
inline Real alpha_rounding(const Real& r, const Real& v, const Real& mu) {
    return Real(3.0 * DBL_EPSILON) * (v * v + Real(2.0) * absolute(mu) / r);
}

// alpha_rounding of the start s.
double propagation_alpha_rounding(const StateVector& s, double mu);

// Bound of the root: the distance never falls below the periapsis, and the
// time of flight is the integral of the distance over psi, so the root lies
// within |t| / periapsis; twice that leaves room for rounding. A trial beyond
// it has lost the digits of its time equation; never below the smallest
// double. Infinite where there is no periapsis to bound it (a radial orbit,
// mu of 0 or below).
double root_bound(const StateVector& s, double alpha, double mu, double t);

}  // namespace twobody
