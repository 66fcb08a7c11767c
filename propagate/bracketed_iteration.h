// The bracketed Newton iteration of the time equation: at most eleven
// evaluations, each narrowing the bracket.
#pragma once

#include <cmath>

#include "propagate/bracket.h"
#include "propagate/time_equation.h"

namespace twobody {

// Where the bracketed iteration ended.
struct BracketedIteration {
    TimeEquationEvaluation last;  // the last evaluation
    Bracket bracket;              // narrowed by every finite evaluation
    int passes;                   // evaluations made
    double psi;                   // the psi it left: the next trial once it moved on
    bool solved;                  // on a time error of zero, on bounds that are
                                  // neighbouring doubles, or on a Newton
                                  // correction below the rounding of psi
};

// The bracketed iteration stops after this many passes and one more.
inline constexpr int bracketed_pass_limit = 10;

// One pass of the bracketed iteration after the evaluation ev of the trial,
// in the lanes of active: the pass counted, the bracket narrowed (to the
// bound on the side of the sign of the time error), and the next trial the
// first candidate strictly inside it of a Newton step, an extrapolation from
// the bound with the smaller time error, a doubling of the bound on the side
// of zero, linear interpolation and bisection. Returns the lanes whose
// iteration goes on with psi; the others have ended, solved on a time error
// of zero, on bounds that are neighbouring doubles (psi is then the
// bisection point), or after the pass limit on a Newton correction below
// the rounding of psi; unsolved on an evaluation that overflowed. psi is
// left as the trial evaluated where the iteration ends before a next trial.
template <class Real>
MaskOf<Real> bracketed_pass(BracketOf<Real>& b, const EvaluationOf<Real>& ev, const Real& t,
                            const MaskOf<Real>& active, Real& passes, Real& psi, MaskOf<Real>& solved) {
    using Mask = MaskOf<Real>;
    const Real zero = 0.0;
    const Real one = 1.0;
    passes = select(active, passes + one, passes);
    const Mask evaluated = active & ev.finite;
    const Mask dt_zero = ev.dt == zero;
    const Mask going_on = evaluated & !dt_zero;
    solved = evaluated & dt_zero;
    if (!any(going_on)) {
        return going_on;
    }

    narrow(b, ev, going_on);

    // The candidates in order; the others only where the Newton step
    // leaves the bracket.
    const Real newton = ev.psi - ev.dt / ev.r;
    const Mask in_newton = strictly_inside(b, newton);
    Real next = newton;
    Mask found = in_newton;
    if (any(going_on & !in_newton)) {
        const Mask low_smaller = absolute(b.dt_low) < absolute(b.dt_high);
        const Mask high_smaller = absolute(b.dt_high) < absolute(b.dt_low);
        const Real psi_from = select(low_smaller, b.psi_low, b.psi_high);
        const Real dt_from = select(low_smaller, b.dt_low, b.dt_high);
        const Real extrapolated = select(low_smaller | high_smaller, psi_from * (one - Real(4.0) * dt_from / t), newton);
        const Real doubled = select(t > zero, Real(2.0) * b.psi_low, Real(2.0) * b.psi_high);
        const Real interpolated = b.psi_low + (b.psi_high - b.psi_low) * (-b.dt_low / (b.dt_high - b.dt_low));
        const Real bisected = b.psi_low + (b.psi_high - b.psi_low) * Real(0.5);
        const Mask in_extrapolated = strictly_inside(b, extrapolated);
        const Mask in_doubled = strictly_inside(b, doubled);
        const Mask in_interpolated = strictly_inside(b, interpolated);
        const Mask in_bisected = strictly_inside(b, bisected);
        next = select(in_newton, newton,
                      select(in_extrapolated, extrapolated,
                             select(in_doubled, doubled, select(in_interpolated, interpolated, bisected))));
        found = in_newton | in_extrapolated | in_doubled | in_interpolated | in_bisected;
    }

    // Where the iteration ends.
    const Mask at_limit = going_on & found & (passes > Real(bracketed_pass_limit));
    const Mask bounds_closed = going_on & !found;
    const Mask correction_below_rounding = (ev.r > zero) & (newton == ev.psi);
    solved = solved | bounds_closed | (at_limit & correction_below_rounding);
    psi = select(going_on, next, psi);
    return going_on & found & !at_limit;
}

// Runs the bracketed Newton iteration from psi inside start: after each
// evaluation the bracket is narrowed and the next trial is the first
// candidate strictly inside it of a Newton step, an extrapolation from the
// bound with the smaller time error, a doubling of the bound on the side of
// zero, linear interpolation and bisection. Ends on a time error of exactly
// zero, when not even the bisection point lies inside, on an evaluation
// that overflowed (last.finite false), or after the eleventh evaluation.
void iterate_in_bracket(const PropagationProblem& p, const Bracket& start, double psi,
                        BracketedIteration& result);

}  // namespace twobody
