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

// The next trial after an evaluation ev that has narrowed b: the first
// candidate strictly inside b of a Newton step, an extrapolation from the
// bound with the smaller time error, a doubling of the bound on the side of
// zero, linear interpolation and bisection. False when not even the
// bisection point lies inside; psi is then that point. Inline, as the
// iteration's every pass takes it.
inline bool next_bracketed_trial(const Bracket& b, const TimeEquationEvaluation& ev, double t, double& psi) {
    psi = ev.psi - ev.dt / ev.r;
    if (strictly_inside(b, psi)) {
        return true;
    }
    if (std::fabs(b.dt_low) < std::fabs(b.dt_high)) {
        psi = b.psi_low * (1.0 - 4.0 * b.dt_low / t);
    } else if (std::fabs(b.dt_high) < std::fabs(b.dt_low)) {
        psi = b.psi_high * (1.0 - 4.0 * b.dt_high / t);
    }
    if (strictly_inside(b, psi)) {
        return true;
    }
    psi = t > 0.0 ? 2.0 * b.psi_low : 2.0 * b.psi_high;
    if (strictly_inside(b, psi)) {
        return true;
    }
    psi = b.psi_low + (b.psi_high - b.psi_low) * (-b.dt_low / (b.dt_high - b.dt_low));
    if (strictly_inside(b, psi)) {
        return true;
    }
    psi = b.psi_low + (b.psi_high - b.psi_low) * 0.5;
    return strictly_inside(b, psi);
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
