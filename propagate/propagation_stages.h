// The stages of propagate_universal, each callable on its own: the set-up
// and the time equation, the bracketed iteration, and what follows it. A
// caller that runs the first stages itself (over many problems at once, say)
// and hands each result to complete_propagation gets, bit for bit, what
// propagate_universal gives.
#pragma once

#include "propagate/accuracy_estimate.h"
#include "propagate/bracketed_iteration.h"
#include "propagate/continuation.h"
#include "propagate/periapsis_anchor.h"
#include "propagate/propagate_universal.h"
#include "propagate/state_from_f_and_g.h"
#include "propagate/time_equation.h"
#include "propagate/whole_periods.h"

namespace twobody {

// A flight made ready for its solve: the problem that is solved, from which
// state, and where the solve starts.
struct PreparedPropagation {
    PropagationProblem problem;  // the problem whose time equation is solved
    Bracket bracket;             // the starting bracket
    double psi;                  // the starting psi
    bool anchored;               // re-anchored at periapsis
    PeriapsisAnchor anchor;      // where, when anchored
    WholePeriods periods;        // the whole periods taken out of its time
    double psi_offset;           // psi of the problem solved less psi from the start
    int flags_before_solve;      // fault flags raised before the preparation's own,
                                 // which the caller sets
    ErrorEstimateTerms* terms;   // where the estimate's terms go; none when null,
                                 // as the preparation leaves it
};

// The initial state of the problem solved for input: the anchor's periapsis
// when it was re-anchored, else input's own state.
inline const StateVector& solved_start(const PreparedPropagation& prepared, const PropagationInput& input) {
    return prepared.anchored ? prepared.anchor.periapsis : input.state;
}

// Sets up the problem of input; for a flight that heads in from far out,
// re-anchors it at periapsis (the problem is then the flight from periapsis by
// tau0 + t); and takes the whole periods out of a flight of many revolutions
// of an ellipse. False, with the fault flags raised, when the set-up faults (an
// initial position of zero length, a state whose set-up overflows). A set-up
// that succeeds raises none, and what the rest raises is cleared after the
// solve: the caller sets flags_before_solve to the flags raised before the
// call, as it knows them (raised_arithmetic_faults(), or none after a clear).
bool prepare_propagation(const PropagationInput& input, PreparedPropagation& prepared);

// Everything after the bracketed iteration of a prepared flight: the
// continuation where it left the equation unsolved, the new state, the
// accuracy estimate and the report, with the return value, the output, the
// psi written back and the fault flags of propagate_universal. The flags
// raised since the preparation began are cleared, except those of a state
// given out as solved; faults receives the flags then raised.
bool complete_propagation(PropagationInput& input, const PreparedPropagation& prepared,
                          const BracketedIteration& iteration, StateVector& output, PropagationReport& report,
                          int& faults);

// complete_propagation for a flight whose solve the caller completed
// (complete_solve, or its steps from start_solve_completion on), from
// there on: the same results and fault flags.
bool complete_solved_propagation(PropagationInput& input, const PreparedPropagation& prepared,
                                 const TimeEquationSolution& solution, StateVector& output, PropagationReport& report,
                                 int& faults);

// propagate_universal, with the terms of the error estimate of a solved
// flight (or of one too inaccurate) written to terms: what the accuracy
// tests weigh the estimate by.
bool propagate_with_estimate_terms(PropagationInput& input, StateVector& output, PropagationReport& report,
                                   ErrorEstimateTerms& terms);

// The fault flags that the stages test and clear.
int propagation_fault_flags();

}  // namespace twobody
