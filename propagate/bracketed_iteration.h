// The bracketed Newton iteration of the time equation: at most eleven
// evaluations, each narrowing the bracket.
#pragma once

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

// One pass of the bracketed iteration after the evaluation of a trial, in
// the lanes of active: the pass counted, the bracket narrowed (narrow), and
// the next trial the first candidate strictly inside it of a Newton step,
// an extrapolation from the bound with the smaller time error, a doubling
// of the bound on the side of zero, linear interpolation and bisection.
//
// Inputs: ev, the evaluation of the trial; t, the time of flight (time);
// active, the lanes still iterating.
// Outputs: b, narrowed; passes, counted; psi (time/length), the next trial
// where the iteration goes on, left as the trial evaluated where it ends
// before a next trial (the bisection point where the bounds closed);
// solved, the lanes that ended solved.
// Returns the lanes whose iteration goes on with psi.
// Failure: the lanes that end neither going on nor solved: an evaluation
// that overflowed (ev.finite false), or the pass limit reached on a Newton
// correction not below the rounding of psi.
// Notes:
// 1. A lane ends solved on a time error of zero, on bounds that are
//    neighbouring doubles, or after the pass limit on a Newton correction
//    below the rounding of psi.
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
    const Real newton = newton_trial(ev);
    const Mask in_newton = strictly_inside(b, newton);
    Real next = newton;
    Mask found = in_newton;
    if (any(going_on & !in_newton)) {
        const Mask low_smaller = absolute(b.dt_low) < absolute(b.dt_high);
        const Mask high_smaller = absolute(b.dt_high) < absolute(b.dt_low);
        const Real psi_from = select(low_smaller, b.psi_low, b.psi_high);
        const Real dt_from = select(low_smaller, b.dt_low, b.dt_high);
        const Real extrapolated = select(low_smaller | high_smaller, psi_from * (one - Real(4.0) * dt_from / t), newton);
        const Real doubled = doubled_near_bound(b, t);
        const Real interpolated = b.psi_low + (b.psi_high - b.psi_low) * (-b.dt_low / (b.dt_high - b.dt_low));
        const Real bisected = bracket_midpoint(b);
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

// The bracketed Newton iteration of one problem: bracketed_pass after each
// evaluation (evaluate_time_equation) until it ends.
//
// Inputs: p, the problem; start, the starting bracket; psi, the first trial
// (time/length), strictly inside start.
// Outputs: result: the last evaluation, the bracket, the passes, the psi
// left and whether it is solved.
// Failure: result.solved false: an evaluation that overflowed
// (last.finite false), or the eleventh evaluation passed unsolved; the
// continuation then takes over.
// Notes:
// 1. Ends on a time error of exactly zero, when not even the bisection
//    point lies inside, on an evaluation that overflowed, or after the
//    eleventh evaluation.
void iterate_in_bracket(const PropagationProblem& p, const Bracket& start, double psi,
                        BracketedIteration& result);

}  // namespace twobody
