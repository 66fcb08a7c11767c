// The estimate of what rounding leaves of a propagated state's accuracy.
#pragma once

#include <cfloat>
#include <cmath>
#include <type_traits>

#include "common/records.h"
#include "propagate/orbit_geometry.h"
#include "propagate/state_from_f_and_g.h"
#include "propagate/time_equation.h"

namespace twobody {

// How far an error of the periapsis state, relative to its size, moves the
// end of a flight from there, relative to its own size (as measured on the
// reference flybys, with room).
inline constexpr double periapsis_error_growth = 8.0;

// The terms of an error estimate, each the part of the estimated relative
// error that it makes (of the position or of the velocity, whichever is the
// larger, and the terms added to that); they sum to the estimate, up to
// rounding. The roundings of the time equation's and the f and g sums are
// split into their own, of one eps of the largest terms, and the growth of
// it through the doublings, about x = |psi| sqrt|alpha| times as much.
struct ErrorEstimateTerms {
    double time_left;        // the time error the solve leaves
    double time_equation;    // the rounding of the time equation's sum
    double f_and_g;          // the rounding of the f and g sums
    double doublings;        // the growth of those two through the doublings
    double alpha;            // alpha's rounding, through the mean motion
    double whole_periods;    // the error of the whole periods taken out
    double periapsis_time;   // the error of the time from periapsis
    double periapsis_state;  // the error of the periapsis state, grown
};

// Errors that a solve inherits from the flight it stands for.
template <class Real>
struct InheritedErrorsOf {
    Real time;                   // of its time of flight (whole periods taken out, the time from periapsis)
    Real alpha;                  // of alpha; below zero: that of its start's own rounding
    MaskOf<Real> from_periapsis; // flown from periapsis: G-dot taken whole
    Real state_error;            // relative error of the periapsis state flown from
    Real periods_time;           // the part of time from whole periods taken out
};
using InheritedErrors = InheritedErrorsOf<double>;

// The larger and the smaller of two errors or distances (never -0): what
// std::fmax and std::fmin give, a NaN in b giving way to a.
template <class Real>
inline Real larger(const Real& a, const Real& b) {
    const MaskOf<Real> a_larger = a > b;
    const MaskOf<Real> b_nan = b != b;
    return select(a_larger | b_nan, a, b);
}

template <class Real>
inline Real smaller(const Real& a, const Real& b) {
    const MaskOf<Real> a_smaller = a < b;
    const MaskOf<Real> b_nan = b != b;
    return select(a_smaller | b_nan, a, b);
}

// The estimated relative error of the state output, propagated from s under
// p with the solution ev of the time equation and its coefficients fg: the
// larger of the position's error relative to its size and the velocity's
// relative to its own, from
//   1. the time error left, with the rounding of the largest terms of the
//      time equation, grown by the doublings in proportion to x = sqrt|z|
//      (on an ellipse of more than a turn, the smaller bound of a phase
//      error of the periodic parts);
//   2. the rounding of alpha, which shifts the mean motion;
//   3. the rounding of the largest terms of the f and g sums;
//   4. for a flight from periapsis, the error of the periapsis state;
// plus the errors it inherits. Infinite for a radial flight that has passed
// through the centre, or whose nearest distance (the periapsis where it
// passes one) is zero. A flight heading in from far out loses no more than
// the largest terms of its sums give, as measured on flights from just
// short of the distances beyond which they are flown from periapsis. Raises no fault of its own where the state is finite.
// terms, when given (for double), receives the estimate's terms.
template <class Real>
Real estimate_error(const StateOf<Real>& s, const ProblemOf<Real>& p, const EvaluationOf<Real>& ev,
                    const LagrangeOf<Real>& fg, const StateOf<Real>& output, const InheritedErrorsOf<Real>& inherited,
                    ErrorEstimateTerms* terms = nullptr) {
    using Mask = MaskOf<Real>;
    const Real zero = 0.0;
    const Real one = 1.0;
    const Real eps = DBL_EPSILON;
    const Real r0 = p.r0;
    const Real sigma0 = p.sigma0;
    const Real alpha = p.alpha;
    const Real mu = p.mu;
    const Real t = p.t;

    // A radial flight whose distance r0 s0 + sigma0 c1 + mu c2 has gone
    // through zero has passed through the centre.
    const Mask through_centre = !(r0 * ev.s0 + sigma0 * ev.c1 + mu * ev.c2 > zero);
    if (terms != nullptr) {
        *terms = ErrorEstimateTerms{};
    }
    if (all(through_centre)) {
        if constexpr (std::is_same_v<Real, double>) {
            if (terms != nullptr && inherited.from_periapsis) {
                terms->periapsis_state = periapsis_error_growth * inherited.state_error;
            }
        }
        return Real(INFINITY);
    }

    // The time error (1, 2).
    const Real x = absolute(ev.psi) * square_root(absolute(alpha));
    const Real rounding = eps * (one + x);
    const Real time_terms = absolute(mu * ev.c3) + absolute(r0 * ev.c1) + absolute(sigma0 * ev.c2) + absolute(t);
    Real time_rounding = rounding * time_terms;
    Real time_equation_part = eps * time_terms;  // the rest is the doublings'
    const Mask periodic = (alpha < zero) & (x > Real(two_pi));
    if (any(periodic)) {
        // Of amplitude 1/sqrt(-alpha), 1/(-alpha) and 1/(-alpha)^1.5 in c1,
        // c2 and c3 (the root only where it is real).
        const Real amplitude = one / square_root(select(periodic, -alpha, one));
        const Real periodic_terms =
            (absolute(mu) * amplitude * amplitude + absolute(sigma0)) * amplitude * amplitude + r0 * amplitude;
        const Real phase_bound = eps * (Real(4.0) * time_terms + x * periodic_terms);
        const Mask phase_smaller = periodic & (phase_bound < time_rounding);
        time_equation_part = select(phase_smaller, Real(4.0 * DBL_EPSILON) * time_terms, time_equation_part);
        time_rounding = select(periodic, smaller(time_rounding, phase_bound), time_rounding);
    }
    // Alpha's rounding moves the time by 1.5 times its relative error; where
    // z is small it enters only through the series, as about z / 20.
    const Real series_part = Real(0.05) * ev.psi * ev.psi;
    const Mask in_series = absolute(alpha) * series_part < Real(1.5);
    const Real alpha_sensitivity = select(in_series, series_part, Real(1.5) / select(in_series, one, absolute(alpha)));
    const Real v0 = vector_length(s.vx, s.vy, s.vz);
    const Real alpha_error = select(inherited.alpha >= zero, inherited.alpha, alpha_rounding(r0, v0, mu));
    const Real alpha_time_error = absolute(t) * alpha_error * alpha_sensitivity;
    const Real time_error = absolute(ev.dt) + time_rounding + inherited.time + alpha_time_error;

    // The errors of position and velocity (3).
    const Real r1 = vector_length(output.rx, output.ry, output.rz);
    const Real v1 = vector_length(output.vx, output.vy, output.vz);
    const Real position_terms =
        v0 * (absolute(r0 * ev.c1) + absolute(sigma0 * ev.c2)) + r0 * absolute(fg.f_minus_1) + r0;
    const Real plain_velocity_terms = v0 * absolute(fg.g_dot_minus_1) + r0 * absolute(fg.f_dot) + v0;
    const Real periapsis_velocity_terms = v0 * absolute(one + fg.g_dot_minus_1) + r0 * absolute(fg.f_dot);
    const Real velocity_terms = select(inherited.from_periapsis, periapsis_velocity_terms, plain_velocity_terms);
    const Real acceleration = (absolute(mu) / r1) / r1;
    const Real position_error = (rounding * position_terms + time_error * v1) / r1;
    const Real velocity_error = (rounding * velocity_terms + time_error * acceleration) / v1;

    // The nearest distance, the periapsis where the flight passes it: when
    // it heads in at the start and out at the end (in the direction of
    // time), or sweeps half an ellipse or more. Nothing is left of a flight
    // for which that is zero.
    const Real sigma1 = output.rx * output.vx + output.ry * output.vy + output.rz * output.vz;
    const Mask heads_in = sigma0 * t < zero;
    const Mask heads_out = sigma1 * t >= zero;
    const Mask half_turn = (alpha < zero) & (x >= Real(pi));
    const Mask passes_periapsis = (heads_in & heads_out) | half_turn;
    Real nearest = smaller(r0, r1);
    if (any(passes_periapsis)) {
        // The other lanes work on the unit circle, so that they raise nothing.
        const StateOf<Real> start{select(passes_periapsis, s.rx, one),  select(passes_periapsis, s.ry, zero),
                                  select(passes_periapsis, s.rz, zero), select(passes_periapsis, s.vx, zero),
                                  select(passes_periapsis, s.vy, one),  select(passes_periapsis, s.vz, zero)};
        const Real rp = periapsis_distance(start, select(passes_periapsis, alpha, -one),
                                           select(passes_periapsis, mu, one));
        nearest = select(passes_periapsis, rp, nearest);
    }
    const Real error = select(nearest > zero, larger(position_error, velocity_error), Real(INFINITY));
    const Real from_start = select(through_centre, Real(INFINITY), error);
    if constexpr (std::is_same_v<Real, double>) {
        if (terms != nullptr) {
            // The larger of the two errors, term by term.
            const bool position = !(velocity_error > position_error);
            const double time_scale = position ? v1 / r1 : acceleration / v1;
            const double sums = position ? rounding * position_terms / r1 : rounding * velocity_terms / v1;
            const double plain_sums = sums / (1.0 + x);
            terms->time_left = std::fabs(ev.dt) * time_scale;
            terms->time_equation = time_equation_part * time_scale;
            terms->f_and_g = plain_sums;
            terms->doublings = (time_rounding - time_equation_part) * time_scale + (sums - plain_sums);
            terms->alpha = alpha_time_error * time_scale;
            terms->whole_periods = inherited.periods_time * time_scale;
            terms->periapsis_time = (inherited.time - inherited.periods_time) * time_scale;
            terms->periapsis_state = inherited.from_periapsis ? periapsis_error_growth * inherited.state_error : 0.0;
        }
    }

    // From periapsis (4).
    return select(inherited.from_periapsis, from_start + Real(periapsis_error_growth) * inherited.state_error,
                  from_start);
}

}  // namespace twobody
