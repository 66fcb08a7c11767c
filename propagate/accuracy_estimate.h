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

// The terms of an error estimate, each the part of the estimated relative
// error that it makes (of the position or of the velocity, whichever is the
// larger, and the terms added to that); they sum to the estimate, up to
// rounding. The roundings of the time equation's and the f and g sums are
// one eps of their largest terms each; the doublings of the series add the
// growth of its phase error, 2^n for n doublings.
struct ErrorEstimateTerms {
    double time_left;        // the time error the solve leaves
    double time_equation;    // the rounding of the time equation's sum
    double f_and_g;          // the rounding of the f and g sums
    double doublings;        // the series' phase error, grown by the doublings
    double alpha;            // alpha's rounding, through the mean motion or the series
    double whole_periods;    // the error of the whole periods taken out
    double periapsis_time;   // the error of the time from periapsis
    double periapsis_state;  // the error of the periapsis state, through F and G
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

// The time error that the doublings of the series leave, from psi, alpha
// and mu. The series are summed at z / 4^n (|z / 4^n| <= 1) and doubled n
// times by s1 <- s0 s1, s0 <- 2 s0^2 - 1. On an ellipse s0 = cos theta and
// theta s1 = sin theta (theta = x / 2^n at the start, x = |psi| sqrt|alpha|);
// an error of the pair is a shift of theta (a phase) and one of the length
// of (cos, sin) (an amplitude). A doubling doubles the angle and so its
// shift: the phase error of the series and of each doubling's rounding
// (each about an eps) reaches 2^n of them; the amplitude error is multiplied
// by 4 cos^2 theta, which over the doublings is (sin x / sin theta)^2
// (sin 2 theta = 2 sin theta cos theta), bounded where no doubling comes
// near a whole half turn. The phase shifts c1, c2 and the periodic part of
// c3 as a shift of psi would, which the solve takes up; what it leaves is
// c3's secular part psi / (-alpha): a time error of mu dpsi / (-alpha) with
// dpsi = dtheta / sqrt(-alpha), that is mu 2^n eps / |alpha|^1.5 for each
// eps of phase. On a hyperbola (cosh, sinh) the same holds (the invariant
// s0^2 - z s1^2 = 1 keeps its relative error), and the secular part is as
// small beside sinh x as the time is large. Measured on 6000 evaluations
// of each conic (x from 0.3 to 800, against 50 digits): c3's secular error
// at most 3.7 times 2^n eps over |alpha|^1.5, its median 0.4 times.
inline constexpr double doublings_phase_error = 2.0;  // eps of phase, at 2^n

template <class Real>
Real doublings_time_error(const Real& psi, const Real& alpha, const Real& mu) {
    using Mask = MaskOf<Real>;
    const Real zero = 0.0;
    const Real one = 1.0;
    const Real z = (alpha * psi) * psi;
    Real n;
    const Real z_quartered = quartered(z, n);
    const Mask doubled = n > zero;
    if (!any(doubled)) {
        return zero;
    }
    // 2^n, exactly: the quartering is exact (1 where there is none).
    const Real four_to_n = z / select(doubled, z_quartered, one);
    const Real growth = square_root(select(doubled, four_to_n, one));
    const Real minus_alpha = select(doubled, absolute(alpha), one);
    const Real secular_scale = absolute(mu) / (minus_alpha * square_root(minus_alpha));
    return select(doubled, Real(doublings_phase_error * DBL_EPSILON) * growth * secular_scale, zero);
}

// The estimated relative error of the state output, propagated from s under
// p with the solution ev of the time equation and its coefficients fg: the
// larger of the position's error relative to its size and the velocity's
// relative to its own, from
//   1. the time error left (none where the state was taken back by it: see
//      time_left_flown), with the rounding of the largest terms of the
//      time equation and the series' phase error grown by the doublings
//      (doublings_time_error);
//   2. the rounding of alpha, which shifts the mean motion (or, where z is
//      small, the series);
//   3. the rounding of the largest terms of the f and g sums;
//   4. for a flight from periapsis, the error of the periapsis state, as F
//      and G carry it to the end;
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
        return Real(INFINITY);
    }

    // The time error (1, 2): the rounding of the time equation's largest
    // terms, and what the doublings make of the series' rounding.
    const Real x = absolute(ev.psi) * square_root(absolute(alpha));
    const Real time_terms = time_equation_terms(p, ev);
    const Real time_equation_part = eps * time_terms;
    const Real doublings_part = doublings_time_error(ev.psi, alpha, mu);
    const Real time_rounding = time_equation_part + doublings_part;
    // Alpha's rounding moves the time by 1.5 times its relative error, by
    // the mean motion; where z is small it enters only through the series,
    // each term of the time equation by its derivative in alpha at psi: z /
    // 20 of mu c3, z / 6 of r0 c1 and z / 12 of sigma0 c2 (summed with their
    // signs, as the terms are). The smaller of the two.
    const Real series_terms = (ev.psi * ev.psi) *
                              absolute(Real(0.05) * (mu * ev.c3) + (r0 * ev.c1) / Real(6.0) + (sigma0 * ev.c2) / Real(12.0));
    const Real mean_motion_terms = Real(1.5) * absolute(t);
    const Mask in_series = absolute(alpha) * series_terms <= mean_motion_terms;
    const Real alpha_terms =
        select(in_series, series_terms, mean_motion_terms / select(in_series, one, absolute(alpha)));
    const Real v0 = vector_length(s.vx, s.vy, s.vz);
    const Real alpha_error = select(inherited.alpha >= zero, inherited.alpha, alpha_rounding(r0, v0, mu));
    const Real alpha_time_error = alpha_error * alpha_terms;
    // The time the solve leaves, unless the state was taken back by it.
    const Real time_left = select(time_left_flown(p, ev), zero, absolute(ev.dt));
    const Real time_error = time_left + time_rounding + inherited.time + alpha_time_error;

    // The errors of position and velocity (3).
    const Real r1 = vector_length(output.rx, output.ry, output.rz);
    const Real v1 = vector_length(output.vx, output.vy, output.vz);
    const Real position_terms =
        v0 * (absolute(r0 * ev.c1) + absolute(sigma0 * ev.c2)) + r0 * absolute(fg.f_minus_1) + r0;
    const Real plain_velocity_terms = v0 * absolute(fg.g_dot_minus_1) + r0 * absolute(fg.f_dot) + v0;
    const Real periapsis_velocity_terms = v0 * absolute(one + fg.g_dot_minus_1) + r0 * absolute(fg.f_dot);
    const Real velocity_terms = select(inherited.from_periapsis, periapsis_velocity_terms, plain_velocity_terms);
    const Real acceleration = (absolute(mu) / r1) / r1;

    // From periapsis (4): an error of the periapsis state, relative to its
    // size, is a turn of the state, which the flight keeps, and errors of rp
    // and vp, which reach the end through F and G (and F-dot and G-dot) as
    // the state is formed: at most (|F| rp + |G| vp) / r1 of the position,
    // which is at most sqrt 2 as r and v are at right angles at periapsis
    // (measured on the flights of the reference tables from periapsis: at
    // most 1.15, with the solve's own shift of psi).
    const Real state_error = select(inherited.from_periapsis, inherited.state_error, zero);
    const Real position_growth = (r0 * absolute(one + fg.f_minus_1) + v0 * absolute(fg.g)) / r1;
    const Real velocity_growth = periapsis_velocity_terms / v1;
    const Real position_state_error = state_error * (one + position_growth);
    const Real velocity_state_error = state_error * (one + velocity_growth);
    const Real position_error = (eps * position_terms + time_error * v1) / r1 + position_state_error;
    const Real velocity_error = (eps * velocity_terms + time_error * acceleration) / v1 + velocity_state_error;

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
            const double sums = position ? eps * position_terms / r1 : eps * velocity_terms / v1;
            terms->time_left = time_left * time_scale;
            terms->time_equation = time_equation_part * time_scale;
            terms->f_and_g = sums;
            terms->doublings = doublings_part * time_scale;
            terms->alpha = alpha_time_error * time_scale;
            terms->whole_periods = inherited.periods_time * time_scale;
            terms->periapsis_time = (inherited.time - inherited.periods_time) * time_scale;
            terms->periapsis_state = position ? position_state_error : velocity_state_error;
        }
    }
    return from_start;
}

}  // namespace twobody
