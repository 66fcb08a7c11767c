// The stages of propagate_universal, each callable on its own: the set-up,
// the solve of the time equation, and the state with its estimate. A caller
// that runs the solves itself (over many problems at once, say) and forms
// the states with the same templates gets, bit for bit, what
// propagate_universal gives.
#pragma once

#include <cfloat>
#include <cmath>

#include "common/arithmetic_faults.h"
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
    bool below_root;             // psi lies short of the root on the side of t
};

// prepare_propagation of flights in lanes where it takes its plain path:
// set_up_distance and set_up_alpha, then the tests set_up_succeeded,
// heads_for_periapsis_from_far and spans_many_revolutions, and
// starting_bracket, starting_psi and may_fall_short.
//
// Inputs: s (length, length/time), mu (length^3/time^2), t (time) and
// given, the caller's psi (time/length), in each lane.
// Outputs: p, b and psi, the problem, starting bracket and starting psi as
// prepare_propagation gives them, in the lanes returned; short_of_root, the
// lanes that the bracketed iteration may leave short of the root
// (may_fall_short).
// Returns the lanes whose set-up succeeds, that are not flown from
// periapsis and take out no whole periods.
// Failure: none of its own; the other lanes need the scalar stages.
template <class Real>
MaskOf<Real> prepare_plain_propagation(const StateOf<Real>& s, const Real& mu, const Real& t, const Real& given,
                                       ProblemOf<Real>& p, BracketOf<Real>& b, Real& psi,
                                       MaskOf<Real>& short_of_root) {
    Real r0;
    Real sigma0;
    set_up_distance(s, r0, sigma0);
    const ProblemOf<Real> problem{r0, sigma0, set_up_alpha(s, mu, r0), mu, t};
    Real ratio;
    const MaskOf<Real> set_up = set_up_succeeded(problem);
    const MaskOf<Real> far = heads_for_periapsis_from_far(s, problem, ratio);
    const MaskOf<Real> many_revolutions = spans_many_revolutions(problem);
    const BracketOf<Real> bracket = starting_bracket(t);
    const Real start = starting_psi(bracket, t, r0, given);
    short_of_root = may_fall_short(problem, start);
    p = problem;
    b = bracket;
    psi = start;
    return set_up & !far & !many_revolutions;
}

// The initial state of the problem solved for a flight.
//
// Inputs: prepared; input. Returns the anchor's periapsis when it was
// re-anchored, else input's own state.
// Failure: none.
inline const StateVector& solved_start(const PreparedPropagation& prepared, const PropagationInput& input) {
    return prepared.anchored ? prepared.anchor.periapsis : input.state;
}

// The set-up of a flight: set_up_problem, then prepare_set_up_propagation.
//
// Inputs: input, as for propagate_universal.
// Outputs: prepared, the flight made ready for its solve.
// Returns true when the set-up succeeds.
// Failure: false, with the fault flags raised, when the set-up faults (an
// initial position of zero length, a state whose set-up overflows).
// Notes:
// 1. A set-up that succeeds raises none but what its trial evaluations
//    raise.
bool prepare_propagation(const PropagationInput& input, PreparedPropagation& prepared);

// prepare_propagation after its set-up: for a flight that heads in from
// far out, re-anchors it at periapsis (anchor_at_periapsis; the problem is
// then the flight from periapsis by tau0 + t); takes the whole periods out
// of a flight of many revolutions of an ellipse (remove_whole_periods or
// remove_periods_to_nearest_passage, removed_time_error); and sets the
// starting bracket and psi (starting_bracket; starting_psi, the caller's psi
// carried over to the problem solved, or the root of the hyperbolic Kepler
// equation from periapsis).
//
// Inputs: input; prepared.problem, the problem of input as set_up_problem
// sets it up (successfully).
// Outputs: the rest of prepared, as prepare_propagation gives it.
// Failure: none of its own.
void prepare_set_up_propagation(const PropagationInput& input, PreparedPropagation& prepared);

// iteration_falls_short of a prepared flight, where its start may lie
// beyond the root: a start below the root (below_root) lies within every
// bound of it, far from the 12 steps beyond one that the iteration needs to
// fall short; and the test with no square root (may_fall_short) is made
// here, without a call, for the flights that it leaves out.
//
// Inputs: prepared. Outputs: iteration, as iteration_falls_short.
// Returns iteration_falls_short's value.
// Failure: as iteration_falls_short.
inline bool prepared_falls_short(const PreparedPropagation& prepared, BracketedIteration& iteration) {
    return !prepared.below_root && may_fall_short(prepared.problem, prepared.psi) &&
           iteration_falls_short(prepared.problem, prepared.bracket, prepared.psi, iteration);
}

// What the solve of a prepared flight inherits from the flight of input:
// the errors of the whole periods taken out and of the time and state at
// periapsis, and input's time of flight.
//
// Inputs: prepared; input.
// Returns them (see InheritedErrors): times in time, alpha's rounding in
// length^2/time^2, the state's error relative.
// Failure: none.
inline InheritedErrors inherited_errors(const PreparedPropagation& prepared, const PropagationInput& input) {
    const double time_error = prepared.periods.time_error;
    if (!prepared.anchored) {
        return InheritedErrors{time_error, -1.0, false, 0.0, time_error, input.t};
    }
    // The time of the flight from periapsis, tau0 + t, carries the error of
    // tau0 (its own rounding, and what alpha's rounding moves it by: the part
    // that scales as the period does is in the whole periods' error where
    // they are taken out) and its own rounding, of at most half an eps.
    const PeriapsisAnchor& anchor = prepared.anchor;
    const bool shared = anchor.scales_as_period && prepared.periods.count != 0.0;
    const bool scales_alone = anchor.scales_as_period && !shared;
    const double scaling = scales_alone ? 1.5 * std::fabs(anchor.tau0) / -prepared.problem.alpha : 0.0;
    const double alpha_moves = anchor.alpha_rounding * (anchor.alpha_time + scaling);
    const double tau_error = time_error + anchor.time_error + alpha_moves +
                             0.5 * DBL_EPSILON * std::fabs(anchor.tau0 + input.t);
    return InheritedErrors{tau_error, anchor.alpha_rounding, true, anchor.state_error, time_error, input.t};
}

// The state at the end of a solved flight and its estimate:
// lagrange_coefficients, time_left_flown, state_from_f_and_g and
// estimate_error.
//
// Inputs: s, the start of the problem solved (length, length/time); p; ev,
// the evaluation that solved it; inherited, as inherited_errors gives.
// Outputs: output, the state (length, length/time); faults, when given,
// keeping what forming the state raises, dropping what the estimate raises
// (with none, the flags are left as they are raised); terms, when given,
// the estimate's terms.
// Returns the estimated relative error of the state.
// Failure: none of its own; a state that faults is left for the caller to
// find in faults.
double form_state(const StateVector& s, const PropagationProblem& p, const TimeEquationEvaluation& ev,
                  const InheritedErrors& inherited, StateVector& output, FaultScope* faults,
                  ErrorEstimateTerms* terms = nullptr);

// The estimate of a flight refused by it, worked again from the rounding
// that the set-up made in alpha (alpha_rounding_made) in place of its
// bound (alpha_rounding), for a flight solved from its own start with no
// whole periods taken out, and taken where it is within the limit; other
// flights keep theirs.
//
// Method: the bound is 4.5 to 6.5 eps of mu / r0 near a parabola, where
// the rounding made is often a sixth of that, and a near-parabolic flight
// far out over a few turns is refused by the bound alone although within
// its conditioning. Alpha's error is taken as twice the rounding made
// (never above the bound): with it once, on 9889 flights sampled where
// alpha's rounding leads the estimate, the error was up to 1.49 times the
// estimate, as the rest of its reach is not counted.
//
// Inputs: s, the start of the problem solved; p; ev, the evaluation that
// solved it; inherited, as inherited_errors gives; estimate, the estimate
// of the state formed from them; terms, when given, written again where
// the estimate is.
// Returns the estimate, worked again where that gives the flight out.
// Failure: none; raises no fault of its own.
double estimate_from_alpha_made(const StateVector& s, const PropagationProblem& p, const TimeEquationEvaluation& ev,
                                const InheritedErrors& inherited, double estimate, ErrorEstimateTerms* terms = nullptr);

// The outcome of a flight whose state has its estimate.
//
// Inputs: psi_offset, psi of the problem solved less psi from the start;
// psi, the solved psi (time/length); report.error_estimate.
// Outputs: report.outcome; input.psi, psi less psi_offset (the psi from the
// start), when solved.
// Returns true, solved, when the estimate is within
// propagation_accuracy_limit.
// Failure: false, too_inaccurate, with input.psi as it was.
inline bool give_out(PropagationInput& input, double psi_offset, double psi, PropagationReport& report) {
    if (!(report.error_estimate <= propagation_accuracy_limit)) {
        report.outcome = PropagationOutcome::too_inaccurate;
        return false;
    }
    input.psi = psi_offset != 0.0 ? psi - psi_offset : psi;
    report.outcome = PropagationOutcome::solved;
    return true;
}

// Everything after the solve of a prepared flight: form_state, then
// give_out.
//
// Inputs: input; prepared; solution, the end of the solve; faults, when
// given, begun where the solve ended, its trials' flags discarded.
// Outputs: output, report and input.psi, as propagate_universal writes
// them; faults, keeping the faults of a state given out as solved and
// dropping the others (with none, the flags are left as they are raised);
// terms, as for form_state.
// Returns propagate_universal's value.
// Failure: as propagate_universal's.
// 1. Run again on the same solution, it writes the same bits.
bool finish_propagation(PropagationInput& input, const PreparedPropagation& prepared,
                        const TimeEquationSolution& solution, StateVector& output, PropagationReport& report,
                        FaultScope* faults, ErrorEstimateTerms* terms = nullptr);

// propagate_universal, with the terms of the error estimate: what the
// accuracy tests weigh the estimate by.
//
// Inputs, outputs, returns and failure: as propagate_universal's; terms,
// the terms of the estimate of a solved flight (or of one too inaccurate).
bool propagate_with_estimate_terms(PropagationInput& input, StateVector& output, PropagationReport& report,
                                   ErrorEstimateTerms& terms);

}  // namespace twobody
