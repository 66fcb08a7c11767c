#include "propagate/propagate_universal.h"

#include <cfenv>

#include "propagate/propagation_stages.h"

namespace twobody {

namespace {

constexpr int arithmetic_fault_flags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// Clears the fault flags raised since those of kept.
void clear_flags_raised_since(int kept) {
    const int raised = std::fetestexcept(arithmetic_fault_flags) & ~kept;
    if (raised != 0) {
        std::feclearexcept(raised);
    }
}

}  // namespace

int propagation_fault_flags() {
    return arithmetic_fault_flags;
}

bool complete_propagation(PropagationInput& input, const PropagationProblem& p, const BracketedIteration& iteration,
                          int flags_before_solve, StateVector& output, PropagationReport& report) {
    // The solve's end; trials that overflow only narrow the bracket.
    TimeEquationSolution solution{};
    complete_solve(p, input.state, iteration, solution);
    report.evaluations = solution.evaluations;
    clear_flags_raised_since(flags_before_solve);
    if (!solution.solved) {
        return false;
    }

    // The new state, and what rounding leaves of its accuracy.
    const LagrangeCoefficients fg = lagrange_coefficients(p, solution.final);
    state_from_f_and_g(input.state, fg, output);
    const int flags_after_state = std::fetestexcept(arithmetic_fault_flags);
    report.error_estimate = estimate_propagation_error(input.state, p, solution.final, fg, output);

    // The estimate raises no fault of its own; nor does a state that is not
    // given out as solved, whose overflow only shows how far it is off.
    const bool accurate = report.error_estimate <= propagation_accuracy_limit;
    clear_flags_raised_since(accurate ? flags_after_state : flags_before_solve);
    if (!accurate) {
        report.outcome = PropagationOutcome::too_inaccurate;
        return false;
    }
    input.psi = solution.psi;
    report.outcome = PropagationOutcome::solved;
    return true;
}

bool propagate_universal(PropagationInput& input, StateVector& output, PropagationReport* report) {
    PropagationReport ignored{};
    PropagationReport& outcome = report != nullptr ? *report : ignored;
    outcome = PropagationReport{PropagationOutcome::unsolved, 0, 0.0};

    PropagationProblem problem{};
    if (!set_up_problem(input, problem)) {
        return false;
    }
    const int flags_before_solve = std::fetestexcept(arithmetic_fault_flags);

    const Bracket start = starting_bracket(problem.t);
    const double psi = starting_psi(start, problem.t, problem.r0, input.psi);
    BracketedIteration iteration{};
    iterate_in_bracket(problem, start, psi, iteration);
    return complete_propagation(input, problem, iteration, flags_before_solve, output, outcome);
}

}  // namespace twobody
