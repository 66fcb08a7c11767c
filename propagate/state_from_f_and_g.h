// The new state from the f and g functions of the solved time equation.
#pragma once

#include <cfloat>

#include "propagate/orbit_geometry.h"
#include "propagate/time_equation.h"

namespace twobody {

// The f and g functions at the solution, with F and G-dot carried without
// their 1.
template <class Real>
struct LagrangeOf {
    Real f_minus_1;      // -mu c2 / r0
    Real g;              // r0 c1 + sigma0 c2, the g of the time equation
    Real f_dot;          // -mu c1 / (r0 r)
    Real g_dot_minus_1;  // -mu c2 / r
};

// The f and g coefficients of a solved flight.
//
// Inputs: p; ev, the evaluation that solved its time equation.
// Returns them (see LagrangeOf): f - 1 and g-dot - 1 pure numbers, g in
// time, f-dot in 1/time.
// Failure: none of its own; a zero r gives infinities.
template <class Real>
inline LagrangeOf<Real> lagrange_coefficients(const ProblemOf<Real>& p, const EvaluationOf<Real>& ev) {
    const Real f_minus_1 = -p.mu * ev.c2 / p.r0;
    const Real f_dot = -p.mu * ev.c1 / (p.r0 * ev.r);
    const Real g_dot_minus_1 = -p.mu * ev.c2 / ev.r;
    return LagrangeOf<Real>{f_minus_1, ev.g, f_dot, g_dot_minus_1};
}

// The share of the time asked for beyond which the time error a solve
// leaves is flown off (fly_time_left): 26 eps of it.
//
// A time error of 26 eps of t is 26 to 52 units in t's last place: it
// moves the state by that many times what one such unit moves it by, which
// is at most the flight's one-ulp conditioning, and so may take half the
// allowance of 50 times the conditioning or all of it. The step is taken
// only there; below, the time left stays in the state and in its estimate,
// the state formed at the solve's own psi as on every flight that does not
// need the step.
inline constexpr double time_left_flown_share = 26.0 * DBL_EPSILON;

// Whether the time error that a solve leaves is flown off by
// fly_time_left.
//
// Inputs: ev, the evaluation that solved it; time_terms, its
// time_equation_terms (time); asked, the time of flight
// asked for (time), of the whole flight (from its own start, before any
// leg is taken from periapsis or whole periods are taken out).
// Returns the mask of the lanes where the time error is known to more than
// a digit (above four roundings of the time equation's terms), lies
// within eight units of psi's last place and exceeds
// time_left_flown_share of |asked|.
// Failure: none.
// Notes:
// 1. psi is a double: a unit in its last place moves the time by about
//    eps |psi| r, up to x eps of the time (x = |psi| sqrt|alpha|, 20 to 40
//    far out on a hyperbola), and as the roundings of z and of the
//    doublings move the computed time between neighbouring psi, a solve
//    ends up to a few such units from its root (within five on the
//    reference flights).
// 2. The time error of a solve that stopped short of its root, beyond
//    eight units, stays in the state and in its estimate, as does one
//    within time_left_flown_share of the time asked for.
template <class Real>
MaskOf<Real> time_left_flown(const EvaluationOf<Real>& ev, const Real& time_terms, const Real& asked) {
    const Real left = absolute(ev.dt);
    const MaskOf<Real> known = left > Real(4.0 * DBL_EPSILON) * time_terms;
    const MaskOf<Real> unresolved = left <= Real(8.0 * DBL_EPSILON) * (absolute(ev.psi) * ev.r);
    const MaskOf<Real> costly = left > Real(time_left_flown_share) * absolute(asked);
    return known & unresolved & costly;
}

// A state taken from the time of a solve's psi to the time asked for,
// dt = ev.dt earlier, by the first terms of its Taylor series: r - dt v and
// v + dt mu r / |r|^3.
//
// Inputs: p; ev, the evaluation that solved it; flown, the lanes to take.
// Outputs: output (length, length/time), taken in the lanes of flown.
// Failure: none; the other lanes keep their state and raise nothing.
// Notes:
// 1. What the series leaves, a relative dt^2 mu / |r|^3, is far below
//    rounding for the time of a few units of psi's last place.
// 2. |r| is the distance at psi that the time equation gives: the pull is
//    a small correction, its rounding of no account.
template <class Real>
void fly_time_left(const ProblemOf<Real>& p, const EvaluationOf<Real>& ev, const MaskOf<Real>& flown,
                   StateOf<Real>& output) {
    if (!any(flown)) {
        return;
    }
    // The other lanes work on the unit circle.
    const Real zero = 0.0;
    const Real one = 1.0;
    const StateOf<Real> end = state_or_unit_circle<Real>(flown, output);
    const Real dt = select(flown, ev.dt, zero);
    const Real mu = select(flown, p.mu, one);
    const Real r1 = select(flown, ev.r, one);
    const Real pull = dt * (((mu / r1) / r1) / r1);
    output = StateOf<Real>{select(flown, end.rx - dt * end.vx, output.rx),
                           select(flown, end.ry - dt * end.vy, output.ry),
                           select(flown, end.rz - dt * end.vz, output.rz),
                           select(flown, end.vx + pull * end.rx, output.vx),
                           select(flown, end.vy + pull * end.ry, output.vy),
                           select(flown, end.vz + pull * end.rz, output.vz)};
}

// The state at the end of a solved flight: for each axis
// P = (V0 G + P0 (F - 1)) + P0, and V = (V0 (G-dot - 1) + P0 F-dot) + V0,
// the initial component added last; then, in the lanes of flown, taken
// back by the time error the solve leaves (fly_time_left).
//
// Inputs: s, the start of the problem solved (length, length/time); p; ev,
// the evaluation that solved it; fg, its coefficients
// (lagrange_coefficients); from_periapsis, the lanes flown from periapsis;
// flown, the lanes of time_left_flown.
// Outputs: output, the state at the end (length, length/time); output may
// be s.
// Failure: none of its own; an overflow gives infinite components.
// Notes:
// 1. From periapsis V = V0 G-dot + P0 F-dot with G-dot = rp s0 / r whole,
//    so that a velocity far smaller than the one at periapsis does not come
//    out as a difference of that one with itself.
template <class Real>
void state_from_f_and_g(const StateOf<Real>& s, const ProblemOf<Real>& p, const EvaluationOf<Real>& ev,
                        const LagrangeOf<Real>& fg, const MaskOf<Real>& from_periapsis, const MaskOf<Real>& flown,
                        StateOf<Real>& output) {
    // Position.
    const Real rx = (s.vx * fg.g + s.rx * fg.f_minus_1) + s.rx;
    const Real ry = (s.vy * fg.g + s.ry * fg.f_minus_1) + s.ry;
    const Real rz = (s.vz * fg.g + s.rz * fg.f_minus_1) + s.rz;

    // Velocity, each form only where it is taken.
    Real vx = 0.0;
    Real vy = 0.0;
    Real vz = 0.0;
    if (!all(from_periapsis)) {
        vx = (s.vx * fg.g_dot_minus_1 + s.rx * fg.f_dot) + s.vx;
        vy = (s.vy * fg.g_dot_minus_1 + s.ry * fg.f_dot) + s.vy;
        vz = (s.vz * fg.g_dot_minus_1 + s.rz * fg.f_dot) + s.vz;
    }
    if (any(from_periapsis)) {
        const Real g_dot = p.r0 * ev.s0 / ev.r;
        vx = select(from_periapsis, s.vx * g_dot + s.rx * fg.f_dot, vx);
        vy = select(from_periapsis, s.vy * g_dot + s.ry * fg.f_dot, vy);
        vz = select(from_periapsis, s.vz * g_dot + s.rz * fg.f_dot, vz);
    }
    output = StateOf<Real>{rx, ry, rz, vx, vy, vz};
    fly_time_left(p, ev, flown, output);
}

}  // namespace twobody
