#include "propagate/propagate_universal.h"

#include <cmath>

#include "common/arithmetic_faults.h"
#include "propagate/propagation_stages.h"

namespace twobody {

namespace {

// The starting psi of a flight from periapsis by tau: on a hyperbola far
// from periapsis, the root of e sinh x - x = M (M the mean anomaly) by two
// fixed-point steps of x = asinh((M + x) / e); else tau / rp, which the root
// never exceeds. below_root receives whether it is the fixed-point start:
// asinh((M + x) / e) grows with x, so that its steps from x = 0 climb
// towards the root x* and stay below it (to within the roundings of e and
// of the steps, a few units of x*'s last place).
double periapsis_starting_psi(const PropagationProblem& p, const Bracket& b, double e, bool& below_root) {
    below_root = false;
    if (p.alpha > 0.0) {
        const double root_alpha = std::sqrt(p.alpha);
        const double m = std::fabs(p.t) * p.alpha * root_alpha / p.mu;
        if (m > 1.0) {
            double x = std::asinh(m / e);
            x = std::asinh((m + x) / e);
            x = std::asinh((m + x) / e);
            const double psi = std::copysign(x / root_alpha, p.t);
            if (strictly_inside(b, psi)) {
                below_root = true;
                return psi;
            }
        }
    }
    return starting_psi(b, p.t, p.r0, 0.0);
}

}  // namespace

bool prepare_propagation(const PropagationInput& input, PreparedPropagation& prepared) {
    if (!set_up_problem(input, prepared.problem)) {
        return false;
    }
    prepare_set_up_propagation(input, prepared);
    return true;
}

void prepare_set_up_propagation(const PropagationInput& input, PreparedPropagation& prepared) {
    PropagationProblem& p = prepared.problem;
    prepared.psi_offset = 0.0;
    prepared.below_root = false;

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
        // p.alpha is the start's own, from periapsis too.
        const bool shares = prepared.anchored && prepared.anchor.scales_as_period;
        prepared.periods.time_error = removed_time_error(p, prepared.periods,
                                                         alpha_rounding(input.state, p.alpha),
                                                         shares ? prepared.anchor.tau0 : 0.0);
        prepared.psi_offset -= prepared.periods.count * prepared.periods.psi_period;
    }

    // The start: the caller's estimate carried over to the problem solved,
    // when it lies inside the bracket of the flight asked for and of the
    // one solved.
    prepared.bracket = starting_bracket(p.t);
    const bool changed = prepared.anchored || prepared.periods.count != 0.0;
    if (!changed) {
        prepared.psi = starting_psi(prepared.bracket, p.t, p.r0, input.psi);
        return;
    }
    const double carried = input.psi + prepared.psi_offset;
    if (strictly_inside(starting_bracket(input.t), input.psi) && strictly_inside(prepared.bracket, carried)) {
        prepared.psi = carried;
    } else if (prepared.anchored) {
        prepared.psi = periapsis_starting_psi(p, prepared.bracket, prepared.anchor.e, prepared.below_root);
    } else {
        prepared.psi = starting_psi(prepared.bracket, p.t, p.r0, 0.0);
    }
}

double form_state(const StateVector& s, const PropagationProblem& p, const TimeEquationEvaluation& ev,
                  const InheritedErrors& inherited, StateVector& output, FaultScope* faults, ErrorEstimateTerms* terms) {
    const LagrangeOf<double> fg = lagrange_coefficients(p, ev);
    const double time_terms = time_equation_terms(p, ev);
    const bool flown = time_left_flown(ev, time_terms, inherited.asked_time);
    state_from_f_and_g(s, p, ev, fg, inherited.from_periapsis, flown, output);
    if (faults != nullptr) {
        faults->keep();
    }
    const double error = estimate_error(s, p, ev, time_terms, fg, flown, output, inherited, terms);
    if (faults != nullptr) {
        faults->discard();
    }
    return error;
}

double estimate_from_alpha_made(const StateVector& s, const PropagationProblem& p, const TimeEquationEvaluation& ev,
                                const InheritedErrors& inherited, double estimate, ErrorEstimateTerms* terms) {
    const bool from_own_start = inherited.alpha < 0.0 && inherited.periods_time == 0.0;
    if (!(estimate > propagation_accuracy_limit) || !std::isfinite(estimate) || !from_own_start) {
        return estimate;
    }
    FaultScope faults;
    InheritedErrors made = inherited;
    made.alpha = std::fmin(alpha_rounding(s, p.alpha), 2.0 * alpha_rounding_made(s, p.mu));
    StateVector formed{};
    ErrorEstimateTerms made_terms{};
    const double again = form_state(s, p, ev, made, formed, nullptr, terms != nullptr ? &made_terms : nullptr);
    faults.discard();
    if (!(again <= propagation_accuracy_limit)) {
        return estimate;
    }
    if (terms != nullptr) {
        *terms = made_terms;
    }
    return again;
}

bool finish_propagation(PropagationInput& input, const PreparedPropagation& prepared,
                        const TimeEquationSolution& solution, StateVector& output, PropagationReport& report,
                        FaultScope* faults, ErrorEstimateTerms* terms) {
    report.evaluations = solution.evaluations;
    if (!solution.solved) {
        return false;
    }
    // A state that is not given out as solved raises no fault: its overflow
    // only shows how far it is off.
    const StateVector& start = solved_start(prepared, input);
    const InheritedErrors inherited = inherited_errors(prepared, input);
    report.error_estimate = form_state(start, prepared.problem, solution.final, inherited, output, faults, terms);
    if (!(report.error_estimate <= propagation_accuracy_limit)) {
        report.error_estimate =
            estimate_from_alpha_made(start, prepared.problem, solution.final, inherited, report.error_estimate, terms);
    }
    if (!give_out(input, prepared.psi_offset, solution.psi, report)) {
        if (faults != nullptr) {
            faults->drop_kept();
        }
        return false;
    }
    return true;
}

namespace {

// propagate_universal into output, which is not input.state, with the
// estimate's terms written to terms when it is given; raised, the faults
// raised as it begins.
bool propagate_into(PropagationInput& input, StateVector& output, PropagationReport* report,
                    ErrorEstimateTerms* terms, int raised) {
    PropagationReport ignored{};
    PropagationReport& outcome = report != nullptr ? *report : ignored;
    outcome = PropagationReport{PropagationOutcome::unsolved, 0, 0.0};

    FaultScope faults(raised);
    PreparedPropagation prepared;
    if (!prepare_propagation(input, prepared)) {
        return false;
    }
    BracketedIteration iteration;
    if (!prepared_falls_short(prepared, iteration)) {
        iterate_in_bracket(prepared.problem, prepared.bracket, prepared.psi, iteration);
    }
    TimeEquationSolution solution;
    continue_solve(prepared.problem, solved_start(prepared, input), iteration, solution);
    // The flags are read once more, at the end, where nothing was raised
    // since the scope began (the common case): the flags are the caller's,
    // and the state's faults none. Otherwise what the trials raised (those
    // that overflowed only narrowed the bracket) is discarded, and the
    // state formed again, the same bits, to keep its own.
    const bool solved = finish_propagation(input, prepared, solution, output, outcome, nullptr, terms);
    if (faults.none_raised()) {
        return solved;
    }
    faults.discard();
    return finish_propagation(input, prepared, solution, output, outcome, &faults, terms);
}

// The state formed apart and written once at the end, so that output may
// be input.state itself; where nothing is formed the same bits go back.
// The trials may overflow, with the caller's traps masked.
bool propagate_in_place(PropagationInput& input, StateVector& output, PropagationReport* report,
                        ErrorEstimateTerms* terms) {
    const TrapsMaskedForCall masked;
    StateVector formed = output;
    const bool solved = propagate_into(input, formed, report, terms, masked.raised());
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
