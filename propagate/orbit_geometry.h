// Quantities of the orbit of a state that the solve and the accuracy
// estimate need besides the time equation.
#pragma once

#include <cfloat>
#include <cmath>

#include "common/cross_product.h"
#include "common/exact_products.h"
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

// The state s in the lanes of m, and in the others the unit circle, r =
// (1, 0, 0) and v = (0, 1, 0) (mu 1, alpha -1), on which those lanes raise
// nothing.
//
// Inputs: m; s (length, length/time). Returns the merged state.
// Failure: none.
template <class Real>
StateOf<Real> state_or_unit_circle(const MaskOf<Real>& m, const StateOf<Real>& s) {
    const Real zero = 0.0;
    const Real one = 1.0;
    return StateOf<Real>{select(m, s.rx, one),  select(m, s.ry, zero), select(m, s.rz, zero),
                         select(m, s.vx, zero), select(m, s.vy, one),  select(m, s.vz, zero)};
}

// The length of a vector.
//
// Inputs: (x, y, z), in any one unit.
// Returns sqrt(x^2 + y^2 + z^2), in that unit.
// Failure: none; infinite only where the length is beyond the doubles.
// Notes:
// 1. Where the sum of the squares overflows or underflows, the length of
//    those lanes comes from std::hypot, lane by lane.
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

// The square of the angular momentum r x v of a state.
//
// Inputs: s, position (length) and velocity (length/time).
// Returns |h|^2, in length^4/time^2.
// Failure: none; an overflow gives an infinity.
// Notes:
// 1. Each component is rounded as it comes (plain_angular_momentum): where
//    r and v are nearly parallel it keeps few digits.
template <class Real>
Real plain_angular_momentum_squared(const StateOf<Real>& s) {
    return squared_length(plain_angular_momentum(s));
}

// The square of the eccentricity of an orbit, from its energy and the
// square of its angular momentum: e^2 = 1 + alpha h^2 / mu^2.
//
// Inputs: alpha = v^2 - 2 mu / r (length^2/time^2); h2 = |r x v|^2
// (length^4/time^2); mu (length^3/time^2).
// Returns e^2, rounded as 1 + alpha (h2 / mu^2).
// Failure: none; rounding may leave it below 0 on a nearly radial orbit.
template <class Real>
Real eccentricity_squared(const Real& alpha, const Real& h2, const Real& mu) {
    return Real(1.0) + alpha * (h2 / (mu * mu));
}

// The eccentricity and periapsis distance of an orbit.
template <class Real>
struct PeriapsisOf {
    Real e;
    Real rp;  // length
};

// The eccentricity and periapsis distance of an orbit from its energy and
// the square of its angular momentum, with no cancellation.
//
// Inputs: alpha (length^2/time^2); h2 (length^4/time^2); mu
// (length^3/time^2), as for eccentricity_squared.
// Returns e, the square root of eccentricity_squared, and rp = (h2 / mu) /
// (1 + e), in length: 0 for a radial orbit.
// Failure: none of its own; an e^2 below 0 by rounding, or a NaN, is taken
// as 0.
template <class Real>
PeriapsisOf<Real> periapsis_of_orbit(const Real& alpha, const Real& h2, const Real& mu) {
    const Real zero = 0.0;
    const Real e_squared = eccentricity_squared(alpha, h2, mu);
    const Real e = square_root(select(e_squared > zero, e_squared, zero));
    const Real rp = (h2 / mu) / (Real(1.0) + e);
    return PeriapsisOf<Real>{e, rp};
}

// The periapsis distance of the orbit of a state: periapsis_of_orbit with
// the plain angular momentum.
//
// Inputs: s, position (length) and velocity (length/time); alpha =
// v^2 - 2 mu / r (length^2/time^2); mu (length^3/time^2).
// Returns rp, in length: 0 for a radial orbit.
// Failure: as periapsis_of_orbit.
template <class Real>
Real periapsis_distance(const StateOf<Real>& s, const Real& alpha, const Real& mu) {
    return periapsis_of_orbit(alpha, plain_angular_momentum_squared<Real>(s), mu).rp;
}

// The mean motion of a conic, the rate of its mean anomaly.
//
// Inputs: alpha = v^2 - 2 mu / r (length^2/time^2), not 0; mu
// (length^3/time^2).
// Returns |alpha|^(3/2) / mu, rounded as (|alpha| sqrt|alpha|) / mu, in
// radians/time.
// Failure: none; 0 for an alpha of 0.
inline double mean_motion(double alpha, double mu) {
    const double size = std::fabs(alpha);
    return size * std::sqrt(size) / mu;
}

// The rounding of alpha = v^2 - 2 mu / r0 of a start, as set_up_alpha
// computes it: ((vx^2 - q) + vy^2) + vz^2, q = 2 mu / r0, r0 = sqrt((rx^2 +
// ry^2) + rz^2).
//
// Inputs: s, the start (length, length/time); alpha, as computed from it
// (length^2/time^2).
// Returns a bound of |alpha as computed - alpha of s| (length^2/time^2).
// Failure: none.
// Notes:
// 1. Each rounding is of at most u = eps / 2 of its result. The three
//    squares of v err by u vx^2, u vy^2 and u vz^2, u v^2 in all; the three
//    sums by u of each partial sum, |s1| = |vx^2 - q|, |s2| = |s1 + vy^2|
//    and |alpha|. The sum of the squares of r errs by at most u (r^2 + (rx^2
//    + ry^2) + r^2), 3 u of r^2, its root by half that and u more, 2.5 u
//    of r0; 2 mu is exact and the division adds u: 3.5 u of q. In all
//    u (v^2 + |s1| + |s2| + |alpha| + 3.5 q), to first order in u.
// 2. q and the partial sums are taken as alpha and the squares of v give
//    them (q = v^2 - alpha, s1 = alpha - vz^2 - vy^2, s2 = alpha - vz^2),
//    with no division; they differ from the computed ones by a few u of
//    themselves, which moves the bound by a few u of itself.
// 3. Near a parabola (alpha small beside q = v^2) the bound is from 4.5 u of
//    q (s1 and s2 small, vx^2 carrying v^2) to 6.5 u of q (vx^2 and vy^2
//    small beside vz^2), 4.5 to 6.5 eps of mu / r0.
template <class Real>
inline Real alpha_rounding(const StateOf<Real>& s, const Real& alpha) {
    const Real vx2 = s.vx * s.vx;
    const Real vy2 = s.vy * s.vy;
    const Real vz2 = s.vz * s.vz;
    const Real v2 = (vx2 + vy2) + vz2;
    const Real q = v2 - alpha;
    const Real s2 = alpha - vz2;
    const Real s1 = s2 - vy2;
    const Real terms = v2 + absolute(s1) + absolute(s2) + absolute(alpha) + Real(3.5) * absolute(q);
    return Real(0.5 * DBL_EPSILON) * terms;
}

// The rounding that set_up_distance and set_up_alpha make in alpha of a
// start, worked out from the rounding of each operation: what alpha_rounding
// bounds.
//
// Method: each product and sum by an error-free transformation
// (two_product, two_sum), the root's by its residual s - r0^2 (fma) and the
// quotient's by 2 mu - q r0 (fma); r0's error reaches q = 2 mu / r0 as -q
// dr0 / r0, and the errors add to first order.
//
// Inputs: s, the start (length, length/time); mu (length^3/time^2).
// Returns |alpha as computed - alpha of s| (length^2/time^2), to within a
// few eps of itself and terms of the order of eps^2 alpha.
// Failure: none of its own; a start whose set-up overflows gives an
// infinity or a NaN.
inline double alpha_rounding_made(const StateVector& s, double mu) {
    // r0 = sqrt((rx^2 + ry^2) + rz^2) and its error dr0 (exact less computed).
    const ExactProduct rx2 = two_product(s.rx, s.rx);
    const ExactProduct ry2 = two_product(s.ry, s.ry);
    const ExactProduct rz2 = two_product(s.rz, s.rz);
    const ExactSum rxy2 = two_sum(rx2.product, ry2.product);
    const ExactSum r2 = two_sum(rxy2.sum, rz2.product);
    const double r2_error = (rxy2.error + r2.error) - ((rx2.excess + ry2.excess) + rz2.excess);
    const double r0 = std::sqrt(r2.sum);
    const double dr0 = (std::fma(-r0, r0, r2.sum) + r2_error) / (r0 + r0);
    // q = 2 mu / r0 and its error.
    const double twice_mu = 2.0 * mu;
    const double q = twice_mu / r0;
    const double dq = std::fma(-q, r0, twice_mu) / r0 - q * (dr0 / r0);
    // alpha = ((vx^2 - q) + vy^2) + vz^2 and its error.
    const ExactProduct vx2 = two_product(s.vx, s.vx);
    const ExactProduct vy2 = two_product(s.vy, s.vy);
    const ExactProduct vz2 = two_product(s.vz, s.vz);
    const ExactSum s1 = two_sum(vx2.product, -q);
    const ExactSum s2 = two_sum(s1.sum, vy2.product);
    const ExactSum alpha = two_sum(s2.sum, vz2.product);
    const double sums_error = (s1.error + s2.error) + alpha.error;
    const double squares_error = (vx2.excess + vy2.excess) + vz2.excess;
    return std::fabs((sums_error - squares_error) - dq);
}

// The bound of the root that a distance no larger than the nearest of the
// flight gives: the time of flight is the integral of the distance over
// psi, so the root lies within |t| / distance; twice that leaves room for
// rounding.
//
// Inputs: t (time); distance (length). Returns 2 |t| / distance
// (time/length).
// Failure: none; infinite for a distance of 0.
template <class Real>
inline Real root_bound_within(const Real& t, const Real& distance) {
    return Real(2.0) * absolute(t) / distance;
}

// A bound of the root of the time equation: the distance never falls below
// the periapsis, and the time of flight is the integral of the distance
// over psi, so the root lies within |t| / periapsis; twice that leaves room
// for rounding. A trial beyond it has lost the digits of its time equation.
//
// Inputs: s (length, length/time); alpha (length^2/time^2); mu
// (length^3/time^2); t (time).
// Returns the bound (time/length), never below the smallest double.
// Failure: none; infinite where there is no periapsis to bound it (a
// radial orbit, mu of 0 or below).
template <class Real>
Real root_bound(const StateOf<Real>& s, const Real& alpha, const Real& mu, const Real& t) {
    const Real zero = 0.0;
    const Real periapsis = periapsis_distance(s, alpha, mu);
    const MaskOf<Real> bounded = (mu > zero) & (periapsis > zero) & finite(periapsis);
    // Where 2 |t| / periapsis underflows, the root rounds to 0 or to the
    // smallest double, which the bound keeps.
    const Real bound = root_bound_within(t, select(bounded, periapsis, Real(1.0)));
    const Real least = DBL_TRUE_MIN;
    return select(bounded, select(bound > least, bound, least), Real(INFINITY));
}

}  // namespace twobody
