#include "propagate/propagate_universal.h"

#include <cfenv>
#include <cfloat>
#include <cmath>

#include "common/arithmetic_faults.h"
#include "propagate/propagation_stages.h"

namespace twobody {

namespace {

// The starting psi of a flight from periapsis by tau: on a hyperbola far
// from periapsis, the root of e sinh x - x = M (M the mean anomaly) by two
// fixed-point steps of x = asinh((M + x) / e); else tau / rp, which the root
// never exceeds.
double periapsis_starting_psi(const PropagationProblem& p, const Bracket& b, double e) {
    if (p.alpha > 0.0) {
        const double root_alpha = std::sqrt(p.alpha);
        const double m = std::fabs(p.t) * p.alpha * root_alpha / p.mu;
        if (m > 1.0) {
            double x = std::asinh(m / e);
            x = std::asinh((m + x) / e);
            x = std::asinh((m + x) / e);
            const double psi = std::copysign(x / root_alpha, p.t);
            if (strictly_inside(b, psi)) {
                return psi;
            }
        }
    }
    return starting_psi(b, p.t, p.r0, 0.0);
}

// The new state of a solved flight, and the coefficients it is formed with.
LagrangeCoefficients form_state(const PreparedPropagation& prepared, const StateVector& start,
                                const TimeEquationEvaluation& final, StateVector& output) {
    const PropagationProblem& p = prepared.problem;
    const LagrangeCoefficients fg = lagrange_coefficients(p, final);
    if (prepared.anchored) {
        state_from_f_and_g_at_periapsis(start, p, final, fg, output);
    } else {
        state_from_f_and_g(start, fg, output);
    }
    return fg;
}

// Leaves the fault flags raised before the solve, and those that forming
// the state raises when it is given out as solved (state_formed), and
// returns them. The flags are read once: where none was raised since the
// solve began, that is all. Otherwise they are put back as they were before
// it, and the state is formed once more, which writes the same bits and
// raises its own faults again.
int settle_fault_flags(const PreparedPropagation& prepared, const StateVector& start,
                       const TimeEquationEvaluation* state_formed, StateVector& output) {
    const int before = prepared.flags_before_solve;
    const int raised = raised_arithmetic_faults();
    if (raised == before) {
        return raised;
    }
    clear_arithmetic_faults_except(before);
    if (state_formed == nullptr) {
        return before;
    }
    form_state(prepared, start, *state_formed, output);
    return raised_arithmetic_faults();
}

// Everything after the solve but the fault flags: the new state, the
// estimate and the report, and the psi written back.
bool finish_solved_flight(PropagationInput& input, const PreparedPropagation& prepared,
                          const TimeEquationSolution& solution, StateVector& output, PropagationReport& report) {
    const PropagationProblem& p = prepared.problem;
    const StateVector& start = solved_start(prepared, input);
    report.evaluations = solution.evaluations;
    if (!solution.solved) {
        return false;
    }

    // The new state, and what rounding leaves of its accuracy. The estimate
    // raises no fault of its own; nor does a state that is not given out as
    // solved, whose overflow only shows how far it is off.
    const LagrangeCoefficients fg = form_state(prepared, start, solution.final, output);
    const double removed_time_error = prepared.periods.time_error;
    if (prepared.anchored) {
        report.error_estimate = estimate_anchored_error(prepared.anchor, input.t, p, solution.final, fg, output,
                                                        removed_time_error, prepared.terms);
    } else {
        report.error_estimate =
            estimate_propagation_error(start, p, solution.final, fg, output, removed_time_error, prepared.terms);
    }
    if (!(report.error_estimate <= propagation_accuracy_limit)) {
        report.outcome = PropagationOutcome::too_inaccurate;
        return false;
    }
    input.psi = prepared.psi_offset != 0.0 ? solution.psi - prepared.psi_offset : solution.psi;
    report.outcome = PropagationOutcome::solved;
    return true;
}

}  // namespace

int propagation_fault_flags() {
    return arithmetic_fault_flags;
}

bool prepare_propagation(const PropagationInput& input, PreparedPropagation& prepared) {
    PropagationProblem& p = prepared.problem;
    prepared.terms = nullptr;
    if (!set_up_problem(input, p)) {
        return false;
    }
    prepared.psi_offset = 0.0;

    // A flight from far out is flown from periapsis; on an ellipse, from the
    // passage nearest its end, forwards or backwards.
    prepared.anchored = anchor_at_periapsis(input.state, p, prepared.anchor);
    if (prepared.anchored) {
        p = PropagationProblem{prepared.anchor.rp, 0.0, p.alpha, p.mu, prepared.anchor.tau0 + input.t};
        prepared.psi_offset = prepared.anchor.psi0;
    }

    // Else a flight of many revolutions is flown for what is left of its last.
    prepared.periods = WholePeriods{0.0, 0.0, 0.0};
    const bool periods_removed = prepared.anchored ? remove_periods_to_nearest_passage(p, prepared.periods)
                                                   : remove_whole_periods(p, prepared.periods);
    if (periods_removed) {
        prepared.periods.time_error =
            removed_time_error(p, prepared.periods, propagation_alpha_rounding(input.state, input.mu));
        prepared.psi_offset -= prepared.periods.count * prepared.periods.psi_period;
    }

    // The start: the caller's estimate carried over to the problem solved,
    // when it lies inside the bracket of the flight asked for and of the
    // one solved.
    prepared.bracket = starting_bracket(p.t);
    const bool changed = prepared.anchored || prepared.periods.count != 0.0;
    if (!changed) {
        prepared.psi = starting_psi(prepared.bracket, p.t, p.r0, input.psi);
        return true;
    }
    const double carried = input.psi + prepared.psi_offset;
    if (strictly_inside(starting_bracket(input.t), input.psi) && strictly_inside(prepared.bracket, carried)) {
        prepared.psi = carried;
    } else if (prepared.anchored) {
        prepared.psi = periapsis_starting_psi(p, prepared.bracket, prepared.anchor.e);
    } else {
        prepared.psi = starting_psi(prepared.bracket, p.t, p.r0, 0.0);
    }
    return true;
}

bool complete_propagation(PropagationInput& input, const PreparedPropagation& prepared,
                          const BracketedIteration& iteration, StateVector& output, PropagationReport& report,
                          int& faults) {
    // The solve's end; trials that overflow only narrow the bracket.
    TimeEquationSolution solution;
    complete_solve(prepared.problem, solved_start(prepared, input), iteration, solution);
    return complete_solved_propagation(input, prepared, solution, output, report, faults);
}

bool complete_solved_propagation(PropagationInput& input, const PreparedPropagation& prepared,
                                 const TimeEquationSolution& solution, StateVector& output, PropagationReport& report,
                                 int& faults) {
    const bool solved = finish_solved_flight(input, prepared, solution, output, report);
    // A state is given out where the flight is solved.
    faults = settle_fault_flags(prepared, solved_start(prepared, input), solved ? &solution.final : nullptr, output);
    return solved;
}

namespace {

// propagate_universal into output, which is not input.state, with the
// estimate's terms written to terms when it is given.
bool propagate_into(PropagationInput& input, StateVector& output, PropagationReport* report,
                    ErrorEstimateTerms* terms) {
    PropagationReport ignored{};
    PropagationReport& outcome = report != nullptr ? *report : ignored;
    outcome = PropagationReport{PropagationOutcome::unsolved, 0, 0.0};

    const int flags_before = raised_arithmetic_faults();
    PreparedPropagation prepared;
    if (!prepare_propagation(input, prepared)) {
        return false;
    }
    prepared.flags_before_solve = flags_before;
    prepared.terms = terms;
    BracketedIteration iteration;
    iterate_in_bracket(prepared.problem, prepared.bracket, prepared.psi, iteration);
    int faults = 0;
    return complete_propagation(input, prepared, iteration, output, outcome, faults);
}

// The state formed apart and written once at the end, so that output may
// be input.state itself; where nothing is formed the same bits go back.
// The trials may overflow, with the caller's traps masked.
bool propagate_in_place(PropagationInput& input, StateVector& output, PropagationReport* report,
                        ErrorEstimateTerms* terms) {
    const TrapsMaskedForCall masked;
    StateVector formed = output;
    const bool solved = propagate_into(input, formed, report, terms);
    output = formed;
    return solved;
}

}  // namespace

bool propagate_universal(PropagationInput& input, StateVector& output, PropagationReport* report) {
    return propagate_in_place(input, output, report, nullptr);
}

bool propagate_with_estimate_terms(PropagationInput& input, StateVector& output, PropagationReport& report,
                                   ErrorEstimateTerms& terms) {
    terms = ErrorEstimateTerms{};
    return propagate_in_place(input, output, &report, &terms);
}

}  // namespace twobody
