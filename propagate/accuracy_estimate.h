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
// rounding. The rounding of the time equation's sum is one eps of its
// largest terms; that of the f and g sums one eps of theirs, and more of
// those that carry the rounding of r0; the doublings of the series add the
// growth of its phase error, 2^n for n doublings.
struct ErrorEstimateTerms {
    double time_left;        // the time error the solve leaves
    double time_equation;    // the rounding of the time equation's sum
    double f_and_g;          // the rounding of the f and g sums
    double doublings;        // the series' phase error, grown by the doublings
    double alpha;            // alpha's rounding, through the mean motion or the series, and the energy
    double whole_periods;    // the error of the whole periods taken out
    double periapsis_time;   // the error of the time from periapsis
    double periapsis_state;  // the error of the periapsis state, through F and G
};

// What a solve inherits from the flight it stands for: its errors, and the
// time asked of the flight.
template <class Real>
struct InheritedErrorsOf {
    Real time;                   // of its time of flight (whole periods taken out, the time from periapsis)
    Real alpha;                  // of alpha; below zero: that of its start's own rounding
    MaskOf<Real> from_periapsis; // flown from periapsis: G-dot taken whole
    Real state_error;            // relative error of the periapsis state flown from
    Real periods_time;           // the part of time from whole periods taken out
    Real asked_time;             // the time of flight asked for, from the flight's own start
};
using InheritedErrors = InheritedErrorsOf<double>;

// The larger and the smaller of two errors or distances, as std::fmax and
// std::fmin give them.
//
// Inputs: a, b, not -0. Returns the larger (the smaller).
// Failure: none; a NaN in b gives way to a.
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

// What the doublings of the series leave of the time equation's functions
// at an evaluation: the phase error's time and the relative error of the
// rest.
//
// Method: the series are summed at z / 4^n (|z / 4^n| <= 1) and doubled n times by
// s1 <- s0 s1, s0 <- 2 s0^2 - 1. On an ellipse s0 = cos theta and theta s1
// = sin theta (theta = x / 2^n at the start, x = |psi| sqrt|alpha|); an
// error of the pair is a shift of theta (a phase) and one of the length of
// (cos, sin) (an amplitude). A doubling doubles the angle and so its shift:
// the series' phase error (about an eps) reaches 2^n eps, and the rounding
// of the k-th doubling (about an eps) 2^(n-k) eps, (2^(n+1) - 1) eps in
// all. The amplitude error is multiplied by 4 cos^2
// theta, over the doublings (sin x / sin theta)^2 (sin 2 theta = 2 sin
// theta cos theta): a few eps, unless a doubling comes near a whole half
// turn, where it grows fourfold a doubling; it shows in the invariant s0^2 -
// z s1^2 = 1, worked out here, and feeds the phase (the change of theta is
// 2 theta's less twice the amplitude's times sin 2 theta). The phase shifts
// c1, c2 and the periodic part of c3 as a shift of psi would, which the
// solve takes up; what it leaves is c3's secular part psi / (-alpha): a
// time error of mu dpsi / (-alpha) with dpsi = dtheta / sqrt(-alpha), mu
// / |alpha|^1.5 for each unit of phase.
// On a hyperbola (cosh, sinh) the phase is the same, its secular part as
// small beside sinh x as the time is large, and the invariant keeps its
// relative error, a few eps. Measured on 6000 evaluations of each conic (x
// from 0.3 to 800, n up to 10, against 50 digits): c3's secular error at
// most 3.7 times 2^n eps over |alpha|^1.5, its median 0.4 times; the rest,
// relative to the amplitudes, at most 2.8 eps on a hyperbola, at the median
// 0.5 eps on an ellipse and up to 2800 eps near whole half turns.
template <class Real>
struct DoublingsErrorOf {
    Real phase_time;  // time error of the phase
    Real amplitude;   // relative error of s0 and s1 besides the phase; 0 where none
};

inline constexpr double doublings_amplitude_error = 2.0;  // eps of s0 and s1

// Inputs: ev; x = |psi| sqrt|alpha|, a pure number; alpha
// (length^2/time^2); inverse_alpha, 1 / |alpha|; mu (length^3/time^2).
// Returns the phase error's time (time) and the amplitude's relative error
// (see DoublingsErrorOf), both 0 where the series were not doubled.
// Failure: none.
template <class Real>
DoublingsErrorOf<Real> doublings_error(const EvaluationOf<Real>& ev, const Real& x, const Real& alpha,
                                       const Real& inverse_alpha, const Real& mu) {
    using Mask = MaskOf<Real>;
    const Real zero = 0.0;
    const Real one = 1.0;
    const Real z = (alpha * ev.psi) * ev.psi;
    Real n;
    quartered(z, n);
    const Mask doubled = n > zero;
    if (!any(doubled)) {
        return DoublingsErrorOf<Real>{zero, zero};
    }
    // The invariant, on an ellipse (z s1^2 = alpha c1^2); on a hyperbola its
    // terms are as large as cosh^2 x and it says nothing.
    // (The other lanes work on 0, so that a cosh^2 x raises no overflow.)
    const Mask elliptic = doubled & (alpha < zero);
    const Real s0 = select(elliptic, ev.s0, zero);
    const Real c1 = select(elliptic, ev.c1, zero);
    const Real measured = select(elliptic, absolute((s0 * s0 - alpha * (c1 * c1)) - one), zero);
    // 2^n, doubled as the functions are; mu / |alpha|^1.5 as mu |psi| /
    // |alpha| over x.
    Real growth = one;
    const int most_doubled = largest_lane(n);
    for (int k = 0; k < most_doubled; ++k) {
        growth = select(n > Real(k), growth + growth, growth);
    }
    const Real secular_scale = (absolute(mu * ev.psi) * inverse_alpha) / select(doubled, x, one);
    const Real phase_time = Real(DBL_EPSILON) * ((growth + growth - one) * secular_scale);
    const Real amplitude = Real(doublings_amplitude_error * DBL_EPSILON) + measured;
    return DoublingsErrorOf<Real>{select(doubled, phase_time, zero), select(doubled, amplitude, zero)};
}

// How far the end of a solved flight moves for each unit of alpha's
// error, relative to its position and to its velocity: the first-order
// change at the time flown, as F, G, F-dot and G-dot move with alpha at
// the psi solved and psi moves to keep the time.
//
// Method: d c_k / d alpha = (psi c_{k-1} - k c_k) / (2 alpha) at fixed psi
// (c_0 = s0; d s0 / d alpha = psi c1 / 2), from 2 z s_k' = s_{k-1} - k s_k;
// where |z| is below 1e-4, where that cancels, the two first terms of
// its series, psi^(k+2) (1 / (k+2)! + 2 z / (k+4)!). psi moves by -(d t /
// d alpha) / r, each c_k with it by c_{k-1} dpsi and s0 by alpha c1 dpsi.
//
// Inputs: s, the start of the problem solved; p; ev, the evaluation that
// solved it; r1, v1, the distance and speed of the state formed;
// alpha_error, the error of alpha (length^2/time^2); counted, the relative
// errors of position and of velocity that alpha's error is counted at
// already, through the time.
// Returns what the change of position and of velocity, over r1 and v1, is
// beyond counted (0 where it is not).
// Failure: none; the lanes of a parabola take the series.
template <class Real>
struct AlphaReachOf {
    Real position;
    Real velocity;
};

template <class Real>
AlphaReachOf<Real> alpha_reach_beyond(const StateOf<Real>& s, const ProblemOf<Real>& p, const EvaluationOf<Real>& ev,
                                      const Real& r1, const Real& v1, const Real& alpha_error,
                                      const AlphaReachOf<Real>& counted) {
    const Real zero = 0.0;
    const Real one = 1.0;
    const Real psi = ev.psi;
    const Real psi2 = psi * psi;
    const Real z = (p.alpha * psi) * psi;
    const MaskOf<Real> small_z = absolute(z) < Real(1e-4);
    const Real half_over_alpha = Real(0.5) / select(small_z, one, p.alpha);
    // At fixed psi.
    const Real d1 = select(small_z, psi2 * psi * (Real(1.0 / 6.0) + z * Real(2.0 / 120.0)),
                           (psi * ev.s0 - ev.c1) * half_over_alpha);
    const Real d2 = select(small_z, psi2 * psi2 * (Real(1.0 / 24.0) + z * Real(2.0 / 720.0)),
                           (psi * ev.c1 - Real(2.0) * ev.c2) * half_over_alpha);
    const Real d3 = select(small_z, psi2 * psi2 * psi * (Real(1.0 / 120.0) + z * Real(2.0 / 5040.0)),
                           (psi * ev.c2 - Real(3.0) * ev.c3) * half_over_alpha);
    const Real dt_dalpha = (p.mu * d3 + p.r0 * d1) + p.sigma0 * d2;
    const Real dpsi = -dt_dalpha / ev.r;
    // At the time flown.
    const Real ds0 = Real(0.5) * psi * ev.c1 + p.alpha * ev.c1 * dpsi;
    const Real dc1 = d1 + ev.s0 * dpsi;
    const Real dc2 = d2 + ev.c1 * dpsi;
    const Real dr = (p.r0 * ds0 + p.sigma0 * dc1) + p.mu * dc2;
    const Real df = -p.mu * dc2 / p.r0;
    const Real dg = p.r0 * dc1 + p.sigma0 * dc2;
    const Real df_dot = -p.mu * (dc1 - ev.c1 * dr / ev.r) / (p.r0 * ev.r);
    const Real dg_dot = -p.mu * (dc2 - ev.c2 * dr / ev.r) / ev.r;
    const Real position = vector_length(s.rx * df + s.vx * dg, s.ry * df + s.vy * dg, s.rz * df + s.vz * dg) / r1;
    const Real velocity =
        vector_length(s.rx * df_dot + s.vx * dg_dot, s.ry * df_dot + s.vy * dg_dot, s.rz * df_dot + s.vz * dg_dot) /
        select(v1 > zero, v1, one);
    const Real reach_position = alpha_error * position;
    const Real reach_velocity = alpha_error * velocity;
    const MaskOf<Real> position_beyond = reach_position > counted.position;
    const MaskOf<Real> velocity_beyond = reach_velocity > counted.velocity;
    return AlphaReachOf<Real>{select(position_beyond, reach_position - counted.position, zero),
                              select(velocity_beyond, reach_velocity - counted.velocity, zero)};
}

// The estimated relative error of a propagated state: the larger of the
// position's error relative to its size and the velocity's relative to its
// own, from
//   1. the time error left (none where the state was taken back by it, in
//      the lanes of time_left_flown), with the rounding of the largest terms of the
//      time equation and what the doublings leave of the series' rounding
//      (doublings_error);
//   2. the rounding of alpha, which shifts the mean motion (or, where z is
//      small, the series) and, on a hyperbola, the end's speed by the
//      energy;
//   3. the rounding of the largest terms of the f and g sums;
//   4. for a flight from periapsis, the error of the periapsis state, as F
//      and G carry it to the end;
// plus the errors it inherits. It calls doublings_error, larger and
// smaller.
//
// Inputs: s, the start of the problem solved (length, length/time); p; ev,
// the evaluation that solved it; time_terms, its time_equation_terms
// (time); fg, its coefficients; flown, the lanes of
// time_left_flown; output, the state formed from them; inherited, as
// inherited_errors gives.
// Outputs: terms, when given (for double), the estimate's terms.
// Returns the estimate, relative to the state.
// Failure: infinite for a radial flight that has passed through the
// centre, or whose nearest distance (the periapsis where it passes one) is
// zero. Raises no fault of its own where the state is finite.
// Notes:
// 1. A flight heading in from far out loses no more than the largest terms
//    of its sums give, as measured on flights from just short of the
//    distances beyond which they are flown from periapsis.
template <class Real>
Real estimate_error(const StateOf<Real>& s, const ProblemOf<Real>& p, const EvaluationOf<Real>& ev,
                    const Real& time_terms, const LagrangeOf<Real>& fg, const MaskOf<Real>& flown,
                    const StateOf<Real>& output, const InheritedErrorsOf<Real>& inherited,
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
    const Real time_equation_part = eps * time_terms;
    // The rest of the doublings' error, a relative error of s0 and s1, moves
    // c1 by as much of itself, c2 = (s0 - 1) / alpha by that of s0 / alpha
    // and c3 = (c1 - psi) / alpha by that of c1 / alpha.
    const Real inverse_alpha = one / select(alpha == zero, one, absolute(alpha));  // 1 for a parabola
    const DoublingsErrorOf<Real> doublings = doublings_error(ev, x, alpha, inverse_alpha, mu);
    const Real amplitude_c2 = absolute(ev.s0) * inverse_alpha;
    const Real amplitude_c3 = absolute(ev.c1) * inverse_alpha;
    const Real amplitude_time_terms = absolute(mu) * amplitude_c3 + absolute(r0 * ev.c1) + absolute(sigma0) * amplitude_c2;
    const Real doublings_part = doublings.phase_time + doublings.amplitude * amplitude_time_terms;
    const Real time_rounding = time_equation_part + doublings_part;
    // Alpha's rounding moves the time by 1.5 times its relative error, by
    // the mean motion; where z is small it enters only through the series,
    // each term of the time equation by its derivative in alpha at psi: z /
    // 20 of mu c3, z / 6 of r0 c1 and z / 12 of sigma0 c2 (summed with their
    // signs, as the terms are). The smaller of the two; the series' only
    // where |z| is at most 64 (beyond, the mean motion's is the smaller), so
    // that psi^2 times a term as large as cosh x raises no overflow.
    const Mask small_z = absolute((alpha * ev.psi) * ev.psi) <= Real(64.0);
    const Real series_terms = select(small_z, ev.psi * ev.psi, zero) *
                              absolute(Real(0.05) * (mu * ev.c3) + Real(1.0 / 6.0) * (r0 * ev.c1) + Real(1.0 / 12.0) * (sigma0 * ev.c2));
    const Real mean_motion_terms = Real(1.5) * absolute(t);
    const Mask in_series = small_z & (absolute(alpha) * series_terms <= mean_motion_terms);
    const Real alpha_terms =
        select(in_series, series_terms, mean_motion_terms * inverse_alpha);
    const Real v0 = vector_length(s.vx, s.vy, s.vz);
    const Real alpha_error = select(inherited.alpha >= zero, inherited.alpha, alpha_rounding(s, alpha));
    const Real alpha_time_error = alpha_error * alpha_terms;
    // (Whether alpha's rounding is above 64 eps of it: see below.)
    const Mask alpha_uncertain = alpha_error > Real(64.0 * DBL_EPSILON) * absolute(alpha);
    // The time the solve leaves, unless the state was taken back by it.
    const Real time_left = select(flown, zero, absolute(ev.dt));
    const Real time_error = time_left + time_rounding + inherited.time + alpha_time_error;

    // The errors of position and velocity (3).
    const Real r1 = vector_length(output.rx, output.ry, output.rz);
    const Real v1 = vector_length(output.vx, output.vy, output.vz);
    // The f and g sums round by an eps or so of each of their terms; the
    // terms that carry r0 = |r| of the start carry its rounding too, up to
    // 1.25 eps (its squares, two sums and the root): once in F - 1 = -mu c2
    // / r0, in G's r0 c1 and in G-dot - 1 = -mu c2 / r (r carries it in r0
    // s0), twice in F-dot = -mu c1 / (r0 r): 2.25 eps of those terms and
    // 3.5 of r0 F-dot's. From periapsis r0 is rp, whose error is the
    // periapsis state's.
    const Real r0_carried = select(inherited.from_periapsis, one, Real(2.25));
    const Real position_terms = r0_carried * (v0 * absolute(r0 * ev.c1) + r0 * absolute(fg.f_minus_1)) +
                                v0 * absolute(sigma0 * ev.c2) + r0;
    const Real plain_velocity_terms =
        Real(2.25) * (v0 * absolute(fg.g_dot_minus_1)) + Real(3.5) * (r0 * absolute(fg.f_dot)) + v0;
    const Real periapsis_velocity_terms = v0 * absolute(one + fg.g_dot_minus_1) + r0 * absolute(fg.f_dot);
    const Real velocity_terms = select(inherited.from_periapsis, periapsis_velocity_terms, plain_velocity_terms);
    const Real inverse_r1 = one / r1;
    const Real acceleration = (absolute(mu) * inverse_r1) * inverse_r1;
    // The doublings' relative error of s0 and s1 through F, G, F-dot and
    // G-dot (G-dot from periapsis as rp s0 / r).
    const Real amplitude_position_terms = v0 * (absolute(r0 * ev.c1) + absolute(sigma0) * amplitude_c2) +
                                          absolute(mu) * amplitude_c2;
    const Real g_dot_amplitude = select(inherited.from_periapsis, r0 * absolute(ev.s0), absolute(mu) * amplitude_c2);
    const Real amplitude_velocity_terms = v0 * (g_dot_amplitude * inverse_r1) + absolute(mu * ev.c1) * inverse_r1;
    const Real position_doublings = doublings.amplitude * amplitude_position_terms;
    const Real velocity_doublings = doublings.amplitude * amplitude_velocity_terms;

    // From periapsis (4): an error of the periapsis state, relative to its
    // size, is a turn of the state, which the flight keeps, and errors of rp
    // and vp, which reach the end through F and G (and F-dot and G-dot) as
    // the state is formed: at most (|F| rp + |G| vp) / r1 of the position,
    // which is at most sqrt 2 as r and v are at right angles at periapsis
    // (measured on the flights of the reference tables from periapsis: at
    // most 1.15, with the solve's own shift of psi).
    const Real state_error = select(inherited.from_periapsis, inherited.state_error, zero);
    const Real position_state_terms = state_error * (r1 + r0 * absolute(one + fg.f_minus_1) + v0 * absolute(fg.g));
    const Real velocity_state_terms = state_error * (v1 + periapsis_velocity_terms);
    Real position_error =
        (eps * position_terms + position_doublings + time_error * v1 + position_state_terms) * inverse_r1;
    // Alpha's rounding is also one of the energy: v1^2 = alpha + 2 mu / r1,
    // so dv1 / v1 = d alpha / (2 v1^2) - (mu / (r1 v1^2)) dr1 / r1. The time
    // error gives the velocity the second part (time_error acceleration /
    // v1 is mu / (r1 v1^2) times time_error v1 / r1); on a hyperbola (v1^2
    // above both alpha and 2 mu / r1) the first is added as it is, at most
    // the sum. On an ellipse, far out, v1^2 is far below 2 mu / r1 and the
    // two cancel, the energy and the phase moving together: there the
    // phase's part alone is taken, as measured on the reference flights.
    const Real energy_velocity = select(alpha > zero, Real(0.5) * alpha_error / v1, zero);
    Real velocity_error = (eps * velocity_terms + velocity_doublings + time_error * acceleration +
                                 velocity_state_terms + energy_velocity) /
                                v1;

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
        const StateOf<Real> start = state_or_unit_circle<Real>(passes_periapsis, s);
        const Real rp = periapsis_distance(start, select(passes_periapsis, alpha, -one),
                                           select(passes_periapsis, mu, one));
        nearest = select(passes_periapsis, rp, nearest);
    }
    // Alpha's rounding also reaches the state at the psi solved, as F, G,
    // F-dot and G-dot move with alpha, in part against the time's shift;
    // the time's shift alone misses up to five times of it on ellipses
    // flown far out and on near-parabolic ones near periapsis (the energy
    // there moves the speed by d alpha / (2 v1^2)). Where alpha's rounding
    // is above 64 eps of it (an eccentric or near-parabolic orbit) and its
    // energy's part could reach an eighth of the estimate, the first-order
    // change of the state is worked out (alpha_reach_beyond) and taken where it is
    // the larger.
    Real more_position = zero;
    Real more_velocity = zero;
    if (any(alpha_uncertain)) {
        const Mask energy_felt = alpha_error * Real(4.0) > larger(position_error, velocity_error) * (v1 * v1);
        const Mask energy_matters = alpha_uncertain & energy_felt;
        if (any(energy_matters)) {
            const AlphaReachOf<Real> counted{alpha_time_error * v1 * inverse_r1,
                                             (alpha_time_error * acceleration + energy_velocity) / v1};
            const AlphaReachOf<Real> beyond = alpha_reach_beyond(s, p, ev, r1, v1, alpha_error, counted);
            more_position = select(energy_matters, beyond.position, zero);
            more_velocity = select(energy_matters, beyond.velocity, zero);
            position_error = position_error + more_position;
            velocity_error = velocity_error + more_velocity;
        }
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
            terms->doublings = doublings_part * time_scale + (position ? position_doublings / r1 : velocity_doublings / v1);
            terms->alpha = alpha_time_error * time_scale + (position ? more_position : energy_velocity / v1 + more_velocity);
            terms->whole_periods = inherited.periods_time * time_scale;
            terms->periapsis_time = (inherited.time - inherited.periods_time) * time_scale;
            terms->periapsis_state = position ? position_state_terms / r1 : velocity_state_terms / v1;
        }
    }
    return from_start;
}

}  // namespace twobody
