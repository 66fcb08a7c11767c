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

// The next trial after an evaluation ev that has narrowed b: the first
// candidate strictly inside b of a Newton step, an extrapolation from the
// bound with the smaller time error, a doubling of the bound on the side of
// zero, linear interpolation and bisection. False when not even the
// bisection point lies inside; psi is then that point.
bool next_bracketed_trial(const Bracket& b, const TimeEquationEvaluation& ev, double t, double& psi);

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
