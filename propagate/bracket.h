// The bracket around the root of the time equation, which every trial of
// the solve narrows.
#pragma once

#include "propagate/time_equation.h"

namespace twobody {

// Stands for the unbounded side of the starting bracket and for the time
// error there, which is not yet known.
inline constexpr double unbounded_psi = 1e300;

// A lower and an upper bound on the root, and the time errors last found
// there (dt_low below zero, dt_high above).
template <class Real>
struct BracketOf {
    Real psi_low;
    Real psi_high;
    Real dt_low;
    Real dt_high;
};
using Bracket = BracketOf<double>;

// Whether psi lies strictly inside the bracket, in each lane.
//
// Inputs: b; psi (time/length). Returns the mask of the lanes where
// b.psi_low < psi < b.psi_high.
// Failure: none; a NaN psi lies inside no bracket.
template <class Real>
inline MaskOf<Real> strictly_inside(const BracketOf<Real>& b, const Real& psi) {
    return (b.psi_low < psi) & (psi < b.psi_high);
}

// The starting bracket of a flight.
//
// Inputs: t, the time of flight (time).
// Returns the bracket from 0 to the unbounded side in the direction of
// time, the time errors -t at 0 and unbounded_psi on the unbounded side;
// all zero for t = 0.
// Failure: none.
template <class Real>
BracketOf<Real> starting_bracket(const Real& t) {
    const Real zero = 0.0;
    const Real unbounded = unbounded_psi;
    const MaskOf<Real> forward = t > zero;
    const MaskOf<Real> backward = t < zero;
    const Real minus_t = -t;
    const Real low_side = select(backward, -unbounded, zero);
    return BracketOf<Real>{low_side, select(forward, unbounded, zero), select(forward, minus_t, low_side),
                           select(forward, unbounded, select(backward, minus_t, zero))};
}

// The starting psi of the solve.
//
// Inputs: b, the bracket; t (time); r0, the start's distance (length);
// estimate, the caller's starting estimate (time/length).
// Returns the estimate when it lies strictly inside b, else t/r0 when that
// does, else t; 0 for t = 0.
// Failure: none.
template <class Real>
Real starting_psi(const BracketOf<Real>& b, const Real& t, const Real& r0, const Real& estimate) {
    const Real zero = 0.0;
    const Real psi_from_distance = t / r0;
    const Real from_distance = select(strictly_inside(b, psi_from_distance), psi_from_distance, t);
    const Real start = select(strictly_inside(b, estimate), estimate, from_distance);
    return select(t == zero, zero, start);
}

// Narrows the bracket with an evaluation.
//
// Inputs: ev, an evaluation of the time equation; where, the lanes to
// narrow.
// Outputs: b, whose bound on the side of the sign of ev's time error
// becomes ev (a time error of 0 on the upper side) in the lanes of where.
// Failure: none.
template <class Real>
inline void narrow(BracketOf<Real>& b, const EvaluationOf<Real>& ev, const MaskOf<Real>& where) {
    const MaskOf<Real> negative = ev.dt < Real(0.0);
    const MaskOf<Real> below = where & negative;
    const MaskOf<Real> above = where & !negative;
    b.psi_low = select(below, ev.psi, b.psi_low);
    b.dt_low = select(below, ev.dt, b.dt_low);
    b.psi_high = select(above, ev.psi, b.psi_high);
    b.dt_high = select(above, ev.dt, b.dt_high);
}

// Narrows the bracket with a trial that overflowed: it lies beyond the
// root, on the side of the time of flight, and its time error is not known.
//
// Inputs: psi, the trial (time/length); t (time); where, the lanes to
// narrow.
// Outputs: b, whose bound on the side of t becomes psi, with a time error
// of unbounded_psi of the sign of t, in the lanes of where.
// Failure: none.
template <class Real>
inline void narrow_beyond(BracketOf<Real>& b, const Real& psi, const Real& t, const MaskOf<Real>& where) {
    const Real unbounded = unbounded_psi;
    const MaskOf<Real> forward = t > Real(0.0);
    const MaskOf<Real> beyond_high = where & forward;
    const MaskOf<Real> beyond_low = where & !forward;
    b.psi_high = select(beyond_high, psi, b.psi_high);
    b.dt_high = select(beyond_high, unbounded, b.dt_high);
    b.psi_low = select(beyond_low, psi, b.psi_low);
    b.dt_low = select(beyond_low, -unbounded, b.dt_low);
}

// Whether the bracket is still open on the side of the time of flight.
//
// Inputs: b; t (time). Returns the mask of the lanes where the bound on the
// side of t is unbounded_psi.
// Failure: none.
template <class Real>
inline MaskOf<Real> far_side_unbounded(const BracketOf<Real>& b, const Real& t) {
    const Real unbounded = unbounded_psi;
    return select(t > Real(0.0), b.psi_high == unbounded, b.psi_low == -unbounded);
}

// The trials that the bracketed iteration and the continuation both take.
//
// newton_step: ev.dt / ev.r, the Newton step of the time equation at an
// evaluation (time/length); newton_trial: ev.psi less it.
// bracket_midpoint: the midpoint of b, psi_low + (psi_high - psi_low) / 2.
// doubled_near_bound: the bound of b nearer zero on the side of t, doubled
// (away from zero).
// Failure: none of their own; an r of 0 gives an infinite step.
template <class Real>
inline Real newton_step(const EvaluationOf<Real>& ev) {
    return ev.dt / ev.r;
}
template <class Real>
inline Real newton_trial(const EvaluationOf<Real>& ev) {
    return ev.psi - newton_step(ev);
}
template <class Real>
inline Real bracket_midpoint(const BracketOf<Real>& b) {
    return b.psi_low + (b.psi_high - b.psi_low) * Real(0.5);
}
template <class Real>
inline Real doubled_near_bound(const BracketOf<Real>& b, const Real& t) {
    return select(t > Real(0.0), Real(2.0) * b.psi_low, Real(2.0) * b.psi_high);
}

}  // namespace twobody
