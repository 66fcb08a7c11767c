#include "propagate/continuation.h"

#include <cfloat>
#include <cmath>

#include "propagate/orbit_geometry.h"

namespace twobody {

namespace {

// Cuts the bracket back to the bound of the root: trials beyond it may have
// moved either bound there.
void cut_to_root_bound(Bracket& b, double t, double psi_bound) {
    if (t > 0.0) {
        if (b.psi_low >= psi_bound) {
            b.psi_low = 0.0;
            b.dt_low = -t;
        }
        if (b.psi_high > psi_bound) {
            b.psi_high = psi_bound;
            b.dt_high = unbounded_psi;
        }
    } else {
        if (b.psi_high <= -psi_bound) {
            b.psi_high = 0.0;
            b.dt_high = -t;
        }
        if (b.psi_low < -psi_bound) {
            b.psi_low = -psi_bound;
            b.dt_low = -unbounded_psi;
        }
    }
}

// The root of the time equation of a hyperbolic flight (alpha > 0) from its
// asymptotic form: for x = sqrt(alpha) psi of either sign far from zero,
// c1, c2 and c3 grow as e^|x| / 2 over sqrt(alpha), alpha and alpha^(3/2),
// so that |t| ~ e^|x| / 2 (r0 / sqrt(alpha) + sign(t) sigma0 / alpha +
// mu / alpha^(3/2)), which the root of the full equation lies beyond. False
// where the form gives no |x| above zero.
bool asymptotic_root(const PropagationProblem& p, double& psi) {
    if (!(p.alpha > 0.0)) {
        return false;
    }
    const double sign = p.t > 0.0 ? 1.0 : -1.0;
    const double root_alpha = std::sqrt(p.alpha);
    const double k = p.r0 / root_alpha + sign * p.sigma0 / p.alpha + p.mu / (p.alpha * root_alpha);
    const double growth = 2.0 * std::fabs(p.t) / k;
    if (!(k > 0.0 && growth > 1.0 && growth <= DBL_MAX)) {
        return false;
    }
    const double x = std::log(growth);
    psi = sign * x / root_alpha;
    return true;
}

}  // namespace

bool iteration_falls_short(const PropagationProblem& p, const Bracket& start, double psi,
                           BracketedIteration& iteration) {
    double estimate = 0.0;
    if (!may_fall_short(p, psi) || !asymptotic_root(p, estimate)) {
        return false;
    }
    // Beyond the root on the side of t, all of r0, sigma0 and mu adding.
    const double sign = p.t > 0.0 ? 1.0 : -1.0;
    const double newton_step_max = 1.0 / std::sqrt(p.alpha);
    const double beyond = sign * psi;
    const double u = estimate + sign * newton_step_max;
    const double margin = (bracketed_pass_limit + 2) * newton_step_max;
    if (!(sign * p.sigma0 >= 0.0 && p.mu >= 0.0 && beyond - sign * u > margin)) {
        return false;
    }
    Bracket bracket = start;
    if (!strictly_inside(bracket, u)) {
        return false;
    }
    TimeEquationEvaluation ev;
    evaluate_time_equation(p, u, ev);
    if (!(ev.finite && sign * ev.dt > 0.0)) {
        return false;
    }
    narrow(bracket, ev, true);
    iteration = BracketedIteration{ev, bracket, 1, u, false};
    return true;
}

bool first_continuation_trial(const PropagationProblem& p, Continuation& c, double& psi, bool& solved) {
    double estimate = 0.0;
    if (asymptotic_root(p, estimate) && strictly_inside(c.bracket, estimate)) {
        // A trial that is no step of the iteration: any Newton step from it
        // inside the bracket is taken.
        c.step_before = c.step;
        c.step = INFINITY;
        psi = estimate;
        solved = false;
        return true;
    }
    return next_continuation_trial(p.t, c, true, psi, solved);
}

bool start_continuation(const PropagationProblem& p, const StateVector& s, const BracketedIteration& iteration,
                        Continuation& c, TimeEquationSolution& solution) {
    const double t = p.t;
    TimeEquationEvaluation last = iteration.last;
    bool solved = iteration.solved;

    double psi_bound = INFINITY;
    if (!within_sure_root_bound(last.psi, t, p.r0) || !solved) {
        psi_bound = root_bound(s, p.alpha, p.mu, t);
    }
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
    c.bracket = iteration.bracket;
    if (!last.finite) {
        narrow_beyond(c.bracket, last.psi, t, true);
    }
    cut_to_root_bound(c.bracket, t, psi_bound);
    c.step = far_side_unbounded(c.bracket, t) ? INFINITY : c.bracket.psi_high - c.bracket.psi_low;
    c.step_before = c.step;
    c.current = last;
    c.best = last;
    c.evaluations = iteration.passes;
    return true;
}

void end_continuation(const Continuation& c, bool solved, TimeEquationSolution& solution) {
    solution.final = c.best;
    solution.evaluations = static_cast<int>(c.evaluations);
    solution.psi = c.best.psi;
    solution.solved = solved;
}

void continue_solve(const PropagationProblem& p, const StateVector& s, const BracketedIteration& iteration,
                    TimeEquationSolution& solution) {
    Continuation c;
    if (!start_continuation(p, s, iteration, c, solution)) {
        return;
    }
    double psi = 0.0;
    bool solved = false;
    for (bool trial = first_continuation_trial(p, c, psi, solved); trial;
         trial = next_continuation_trial(p.t, c, true, psi, solved)) {
        evaluate_time_equation(p, psi, c.current);
        solved = take_continuation_trial(p.t, c, true);
        if (solved) {
            break;
        }
    }
    end_continuation(c, solved, solution);
}

}  // namespace twobody
