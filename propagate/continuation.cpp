/*
 * Finishes the solve of the time equation after the bracketed iteration, or in its place where the
 * start is too far off. continue_solve keeps a solved iteration that lies within the bound of the
 * root; otherwise it sets up a Continuation and alternates evaluation, narrowing and choice of the
 * next trial. The set-up must come first, since the steps read the bracket, step lengths and
 * c.current it fills.
 */
#include "propagate/continuation.h"

#include <cmath>

#include "propagate/orbit_geometry.h"
#include "propagate/root_estimate.h"

namespace twobody {

namespace {

// The continuation goes on by a Newton step from the iteration's last
// evaluation, not from the estimate, where that step is below this
// fraction of psi.
constexpr double newton_near_fraction = 0x1p-20;

// The iteration's last evaluation c.current is near enough to the root
// that the Newton step from it, inside the bracket, is a better trial than
// the estimate.
bool newton_near_root(const Continuation& c) {
    const TimeEquationEvaluation& ev = c.current;
    // The Newton step divides by r: zero would make it infinite, and a negative r would turn it
    // the wrong way.
    if (!(ev.finite && ev.r > 0.0)) {
        return false;
    }
    return strictly_inside(c.bracket, newton_trial(ev)) &&
           std::fabs(newton_step(ev)) <= newton_near_fraction * std::fabs(ev.psi);
}

}  // namespace

bool iteration_falls_short(const PropagationProblem& p, const Bracket& start, double psi,
                           BracketedIteration& iteration) {
    // Also ensures alpha is above zero before skip_margin divides by its square root.
    if (!may_fall_short(p, psi)) {
        return false;
    }
    double sign = 0.0;
    // With alpha = 0.25 a step is at most 2, so the margin is 12 * 2 = 24; psi = 100 against a
    // bound of 70 falls short, as 30 > 24.
    const double margin = skip_margin(p, sign);
    double bound = 0.0;
    double estimate = 0.0;
    if (!hyperbolic_root_bound(p, sign * psi - margin, bound, estimate)) {
        return false;
    }
    double u = 0.0;
    if (!bound_leaves_start_short(start, psi, sign, margin, bound, u)) {
        return false;
    }
    iteration = iteration_short_of_root(start, u, estimate);
    return true;
}

bool first_continuation_trial(const PropagationProblem& p, const BracketedIteration& iteration, Continuation& c,
                              double& psi, bool& solved) {
    // An iteration of no pass has worked the estimate out as its next trial.
    double estimate = iteration.psi;
    // With no pass made, the estimate may be NaN; strictly_inside then rejects it and
    // next_continuation_trial chooses instead.
    const bool estimated = iteration.passes == 0 || (!newton_near_root(c) && estimate_root(p, estimate));
    return first_trial_from_estimate(p.t, c.current, c, estimated, estimate, psi, solved);
}

double continuation_root_bound(const PropagationProblem& p, const StateVector& s,
                               const BracketedIteration& iteration) {
    if (!within_sure_root_bound(iteration.last.psi, sure_root_bound(p.t, p.r0)) || !iteration.solved) {
        return root_bound(s, p.alpha, p.mu, p.t);
    }
    return INFINITY;
}

bool start_continuation(const PropagationProblem& p, const StateVector& s, const BracketedIteration& iteration,
                        Continuation& c, TimeEquationSolution& solution) {
    return start_continuation_within(p, continuation_root_bound(p, s, iteration), iteration, c, solution);
}

bool start_continuation_within(const PropagationProblem& p, double psi_bound, const BracketedIteration& iteration,
                               Continuation& c, TimeEquationSolution& solution) {
    const double t = p.t;
    TimeEquationEvaluation last = iteration.last;
    bool solved = iteration.solved;

    // The negated test also rejects a NaN. Clearing finite makes the set-up treat the root as a
    // trial beyond the true one, and lets the first finite trial replace it as best.
    if (solved && !(std::fabs(last.psi) <= psi_bound)) {
        solved = false;
        last.finite = false;
    }

    solution.final = last;
    solution.evaluations = iteration.passes;
    solution.psi = iteration.psi;
    solution.solved = solved;
    if (solved) {
        return false;
    }
    // The passes carry over, so they count towards continuation_evaluation_limit.
    set_up_continuation(t, psi_bound, iteration.bracket, last, static_cast<double>(iteration.passes), c);
    c.current = last;
    return true;
}

void continue_solve(const PropagationProblem& p, const StateVector& s, const BracketedIteration& iteration,
                    TimeEquationSolution& solution) {
    if (iteration.solved && within_sure_root_bound(iteration.last.psi, sure_root_bound(p.t, p.r0))) {
        // Solved for sure, as start_continuation finds it.
        solution = TimeEquationSolution{iteration.last, iteration.passes, iteration.psi, true};
        return;
    }
    Continuation c;
    if (!start_continuation(p, s, iteration, c, solution)) {
        return;
    }
    double psi = 0.0;
    bool solved = false;
    // A trial function that returns false may still set solved, when the bracket holds no further
    // double and c.best is finite.
    for (bool trial = first_continuation_trial(p, iteration, c, psi, solved); trial;
         trial = next_continuation_trial(p.t, c.current, c, true, psi, solved)) {
        evaluate_time_equation(p, psi, c.current);
        solved = take_continuation_trial(p.t, c.current, c, true);
        if (solved) {
            break;
        }
    }
    // The best evaluation is reported, since the last trial may have overflowed or landed farther
    // off.
    end_continuation(c.best, c.evaluations, solved, solution);
}

}  // namespace twobody
