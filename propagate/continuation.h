// The end of the solve: the check of the bracketed iteration's root against
// the bound of the root, and the safeguarded continuation where the
// iteration left the time equation unsolved.
#pragma once

#include "common/records.h"
#include "propagate/bracketed_iteration.h"

namespace twobody {

// How the time equation was solved in the end.
struct TimeEquationSolution {
    TimeEquationEvaluation final;  // the evaluation the state is built from
    int evaluations;               // in all, the bracketed iteration's included
    double psi;                    // the psi to write back
    bool solved;
};

// Takes the bracketed iteration's result for the flight of s, as solved
// when it is solved within the bound of the root; otherwise solves the time
// equation from there by a safeguarded continuation (Newton steps taken
// while they shrink fast enough, else an expansion, a geometric mean or a
// bisection of the bracket, never beyond the bound of the root), to double
// precision. Trials that overflow only narrow the bracket; the fault flags
// they raise are left for the caller to clear.
void complete_solve(const PropagationProblem& p, const StateVector& s, const BracketedIteration& iteration,
                    TimeEquationSolution& solution);

}  // namespace twobody
