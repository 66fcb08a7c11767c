// The stages of propagate_universal, each callable on its own: the set-up
// and the time equation, the bracketed iteration, and what follows it. A
// caller that runs the first stages itself (over many problems at once, say)
// and hands each result to complete_propagation gets, bit for bit, what
// propagate_universal gives.
#pragma once

#include "propagate/accuracy_estimate.h"
#include "propagate/bracketed_iteration.h"
#include "propagate/continuation.h"
#include "propagate/propagate_universal.h"
#include "propagate/state_from_f_and_g.h"
#include "propagate/time_equation.h"

namespace twobody {

// Everything after the bracketed iteration of input's problem p: the
// continuation where it left the equation unsolved, the new state, the
// accuracy estimate and the report, with the return value, the output, the
// psi written back and the fault flags of propagate_universal.
// flags_before_solve holds the fault flags (FE_DIVBYZERO, FE_INVALID,
// FE_OVERFLOW) that were raised before the first evaluation; those the
// solve raises are cleared.
bool complete_propagation(PropagationInput& input, const PropagationProblem& p, const BracketedIteration& iteration,
                          int flags_before_solve, StateVector& output, PropagationReport& report);

// The fault flags that the stages test and clear.
int propagation_fault_flags();

}  // namespace twobody
