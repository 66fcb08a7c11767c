// The universal functions of psi and the time equation of one propagation
// problem: the stage that every solve of it repeats.
#pragma once

#include <iterator>

#include "propagate/lane_pack.h"
#include "propagate/orbit_geometry.h"
#include "propagate/propagate_universal.h"

namespace twobody {

// The constants of one propagation problem, worked out once per call (of
// as many problems as Real has lanes).
template <class Real>
struct ProblemOf {
    Real r0;      // initial distance, length
    Real sigma0;  // r0 . v0, length^2/time
    Real alpha;   // v0^2 - 2 mu / r0 = -mu / a, length^2/time^2
    Real mu;      // gravitational parameter, length^3/time^2
    Real t;       // time of flight
};
using PropagationProblem = ProblemOf<double>;

// One evaluation of the universal time equation at psi.
template <class Real>
struct EvaluationOf {
    Real psi;
    Real s0;              // s0(alpha psi^2), the cosine-like series
    Real c1;              // psi s1(alpha psi^2)
    Real c2;              // psi^2 s2
    Real c3;              // psi^3 s3
    Real g;               // r0 c1 + sigma0 c2
    Real dt;              // time of flight at psi less the one wanted
    Real r;               // distance at psi, the derivative of the time of flight
    MaskOf<Real> finite;  // false when the evaluation overflowed
};
using TimeEquationEvaluation = EvaluationOf<double>;

// Divisors of the two eight-term series of the time equation, innermost
// first: u = 1 + u z / d from u = 1, then q = u / 40 and s4 = u / 24.
inline constexpr double q_series_divisors[] = {342.0, 272.0, 210.0, 156.0, 110.0, 72.0, 42.0};
inline constexpr double s4_series_divisors[] = {306.0, 240.0, 182.0, 132.0, 90.0, 56.0, 30.0};
inline constexpr int series_terms = 7;
static_assert(std::size(q_series_divisors) == series_terms && std::size(s4_series_divisors) == series_terms);

// The largest terms of the time equation at an evaluation: its time error
// rounds to about eps of these.
//
// Inputs: p; ev. Returns |mu c3| + |r0 c1| + |sigma0 c2| + |t|, in time.
// Failure: none.
template <class Real>
Real time_equation_terms(const ProblemOf<Real>& p, const EvaluationOf<Real>& ev) {
    return absolute(p.mu * ev.c3) + absolute(p.r0 * ev.c1) + absolute(p.sigma0 * ev.c2) + absolute(p.t);
}

// The sums of the time equation at psi, from its universal functions.
template <class Real>
struct TimeEquationSumsOf {
    Real g;   // r0 c1 + sigma0 c2
    Real dt;  // (mu c3 + g) - t, the time of flight at psi less the one wanted
    Real r;   // (r0 s0 + sigma0 c1) + mu c2, the derivative of the time of flight (the distance)
};

// The time equation and its derivative in psi from s0 and c1 to c3.
//
// Inputs: p; s0, c1 (time/length), c2 (time^2/length^2), c3
// (time^3/length^3), at one psi.
// Returns g, dt and r (see TimeEquationSumsOf), in time and length.
// Failure: none of its own; an overflow gives infinities.
template <class Real>
TimeEquationSumsOf<Real> time_equation_sums(const ProblemOf<Real>& p, const Real& s0, const Real& c1, const Real& c2,
                                            const Real& c3) {
    const Real g = p.r0 * c1 + p.sigma0 * c2;
    const Real dt = (p.mu * c3 + g) - p.t;
    const Real r = p.r0 * s0 + p.sigma0 * c1 + p.mu * c2;
    return TimeEquationSumsOf<Real>{g, dt, r};
}

// The constants of a propagation problem: set_up_distance, set_up_alpha
// and set_up_succeeded.
//
// Inputs: input, as for propagate_universal.
// Outputs: problem: r0, sigma0, alpha, mu and t.
// Returns true when the problem can be solved.
// Failure: false, with the fault flags raised, for an initial position of
// zero length (a division by zero; an invalid operation when mu is zero
// too) or a state whose set-up overflows.
bool set_up_problem(const PropagationInput& input, PropagationProblem& problem);

// The set-up of set_up_problem in its two stages, for every numeric type.
//
// set_up_distance: inputs s (length, length/time); outputs r0 = |r|
// (length) and sigma0 = r . v (length^2/time).
// set_up_alpha: inputs s, mu (length^3/time^2) and r0; returns
// alpha = v^2 - 2 mu / r0 (length^2/time^2).
// Failure: none of their own; a zero r0 divides by zero, and an overflow
// gives infinities (set_up_succeeded tells).
template <class Real>
void set_up_distance(const StateOf<Real>& s, Real& r0, Real& sigma0) {
    r0 = square_root(s.rx * s.rx + s.ry * s.ry + s.rz * s.rz);
    sigma0 = s.rx * s.vx + s.ry * s.vy + s.rz * s.vz;
}

template <class Real>
Real set_up_alpha(const StateOf<Real>& s, const Real& mu, const Real& r0) {
    return ((s.vx * s.vx - (Real(2.0) * mu) / r0) + s.vy * s.vy) + s.vz * s.vz;
}

// Where a problem so set up can be solved.
//
// Inputs: p. Returns the mask of the lanes where r0 is not zero, and r0,
// sigma0 and alpha are finite.
// Failure: none.
template <class Real>
MaskOf<Real> set_up_succeeded(const ProblemOf<Real>& p) {
    const MaskOf<Real> r0_finite = finite(p.r0);
    const MaskOf<Real> sigma0_finite = finite(p.sigma0);
    const MaskOf<Real> alpha_finite = finite(p.alpha);
    return (p.r0 != Real(0.0)) & r0_finite & sigma0_finite & alpha_finite;
}

// Evaluates the time equation at psi: the series of z = alpha psi^2 summed
// after quartering z into [-1, 1] (quartered) and then doubled back.
//
// Inputs: p; psi (time/length).
// Outputs: ev, the universal functions at psi, the time error dt (time)
// and the distance r (length).
// Failure: ev.finite false when z or anything after it overflowed; the
// other fields are then not to be used.
template <class Real>
void evaluate_time_equation(const ProblemOf<Real>& p, const Real& psi, EvaluationOf<Real>& ev) {
    using Mask = MaskOf<Real>;
    const Real zero = 0.0;
    const Real one = 1.0;
    ev.psi = psi;

    // Quartering, n times, until |z| <= 1; a z that overflowed is not.
    const Real z_full = (p.alpha * psi) * psi;
    const Mask in_range = finite(z_full);
    if (!any(in_range)) {
        ev = EvaluationOf<Real>{psi, zero, zero, zero, zero, zero, zero, zero, in_range};
        return;
    }
    Real n;
    const Real z = quartered(z_full, n);

    // Series, each summed from the inside out (the two side by side).
    Real u = one;
    Real v = one;
    for (int k = 0; k < series_terms; ++k) {
        u = one + (u * z) / Real(q_series_divisors[k]);
        v = one + (v * z) / Real(s4_series_divisors[k]);
    }
    const Real q = u / Real(40.0);
    const Real s4 = v / Real(24.0);
    Real s3 = (z * q + Real(0.5)) / Real(3.0);
    Real s2 = z * s4 + Real(0.5);
    Real s1 = z * s3 + one;
    Real s0 = z * s2 + one;

    // Doubling back to the full argument, each lane as many times as it was
    // quartered; s4 and q of the full argument are not needed by anything
    // that follows.
    const int most_quartered = largest_lane(n);
    for (int k = 0; k < most_quartered; ++k) {
        const Mask doubling = n > Real(k);
        const Real s1_doubled = s0 * s1;
        const Real s0_doubled = Real(2.0) * s0 * s0 - one;
        s1 = select(doubling, s1_doubled, s1);
        s0 = select(doubling, s0_doubled, s0);
    }
    const Mask doubled = n > zero;
    if (any(doubled)) {
        s2 = select(doubled, (s0 - one) / z_full, s2);
        s3 = select(doubled, (s1 - one) / z_full, s3);
    }

    // Universal functions, time error and distance.
    const Real c1 = s1 * psi;
    const Real c2 = s2 * psi * psi;
    const Real c3 = s3 * psi * psi * psi;
    const TimeEquationSumsOf<Real> sums = time_equation_sums(p, s0, c1, c2, c3);
    const Real g = sums.g;
    const Real dt = sums.dt;
    const Real r = absolute(sums.r);

    ev.s0 = s0;
    ev.c1 = c1;
    ev.c2 = c2;
    ev.c3 = c3;
    ev.g = g;
    ev.dt = dt;
    ev.r = r;
    const Mask c1_finite = finite(c1);
    const Mask c2_finite = finite(c2);
    const Mask g_finite = finite(g);
    const Mask dt_finite = finite(dt);
    const Mask r_finite = finite(r);
    ev.finite = in_range & c1_finite & c2_finite & g_finite & dt_finite & r_finite;
}

}  // namespace twobody
