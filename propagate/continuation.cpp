#include "propagate/continuation.h"

#include <cmath>

#include "propagate/orbit_geometry.h"

namespace twobody {

namespace {

// A point splitting the bracket for the continuation: an expansion away
// from zero while the far side is still unbounded, a geometric mean while
// the bounds differ by orders of magnitude, else the midpoint.
double split_point(const Bracket& b, double t) {
    if (far_side_unbounded(b, t)) {
        return t > 0.0 ? 2.0 * b.psi_low : 2.0 * b.psi_high;
    }
    if (t > 0.0) {
        const double low = b.psi_low > 0.0 ? b.psi_low : b.psi_high * empty_side_fraction;
        if (b.psi_high > geometric_bisection_ratio * low) {
            return std::sqrt(low) * std::sqrt(b.psi_high);
        }
    } else {
        const double high = b.psi_high < 0.0 ? b.psi_high : b.psi_low * empty_side_fraction;
        if (b.psi_low < geometric_bisection_ratio * high) {
            return -(std::sqrt(-high) * std::sqrt(-b.psi_low));
        }
    }
    return b.psi_low + (b.psi_high - b.psi_low) * 0.5;
}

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

}  // namespace

ContinuationStep next_continuation_trial(const PropagationProblem& p, Continuation& c, double& psi) {
    if (c.evaluations >= continuation_evaluation_limit) {
        return ContinuationStep::unsolved;
    }
    const Bracket& b = c.bracket;
    const TimeEquationEvaluation& current = c.current;
    const bool unbounded_side = far_side_unbounded(b, p.t);
    psi = split_point(b, p.t);
    bool newton = false;
    if (current.finite && current.r > 0.0) {
        const double newton_psi = current.psi - current.dt / current.r;
        const double newton_step = std::fabs(newton_psi - current.psi);
        if (strictly_inside(b, newton_psi) && (unbounded_side || newton_step <= 0.5 * c.step_before)) {
            psi = newton_psi;
            newton = true;
            c.step_before = c.step;
            c.step = newton_step;
        }
    }
    if (!newton) {
        c.step_before = c.step;
        c.step = unbounded_side ? INFINITY : 0.5 * (b.psi_high - b.psi_low);
    }
    if (!strictly_inside(b, psi)) {
        // No double is left inside the bracket.
        return c.best.finite ? ContinuationStep::solved : ContinuationStep::unsolved;
    }
    return ContinuationStep::trial;
}

ContinuationStep take_continuation_trial(const PropagationProblem& p, Continuation& c) {
    const TimeEquationEvaluation& current = c.current;
    Bracket& b = c.bracket;
    c.evaluations += 1;
    if (!current.finite) {
        narrow_beyond(b, current.psi, p.t);
        return ContinuationStep::trial;
    }
    if (!c.best.finite || std::fabs(current.dt) < std::fabs(c.best.dt)) {
        c.best = current;
    }
    if (current.dt == 0.0) {
        return ContinuationStep::solved;
    }
    narrow(b, current);
    if (current.r > 0.0 && current.psi - current.dt / current.r == current.psi) {
        return ContinuationStep::solved;  // the Newton correction is below the rounding of psi
    }
    return ContinuationStep::trial;
}

bool start_solve_completion(const PropagationProblem& p, const StateVector& s, const BracketedIteration& iteration,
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
        narrow_beyond(c.bracket, last.psi, t);
    }
    cut_to_root_bound(c.bracket, t, psi_bound);
    c.step = far_side_unbounded(c.bracket, t) ? INFINITY : c.bracket.psi_high - c.bracket.psi_low;
    c.step_before = c.step;
    c.current = last;
    c.best = last;
    c.evaluations = iteration.passes;
    return true;
}

void end_solve_completion(const Continuation& c, ContinuationStep end, TimeEquationSolution& solution) {
    solution.final = c.best;
    solution.evaluations = c.evaluations;
    solution.psi = c.best.psi;
    solution.solved = end == ContinuationStep::solved;
}

void complete_solve(const PropagationProblem& p, const StateVector& s, const BracketedIteration& iteration,
                    TimeEquationSolution& solution) {
    Continuation c;
    if (!start_solve_completion(p, s, iteration, c, solution)) {
        return;
    }
    double psi = 0.0;
    ContinuationStep step = next_continuation_trial(p, c, psi);
    while (step == ContinuationStep::trial) {
        evaluate_time_equation(p, psi, c.current);
        step = take_continuation_trial(p, c);
        if (step == ContinuationStep::trial) {
            step = next_continuation_trial(p, c, psi);
        }
    }
    end_solve_completion(c, step, solution);
}

}  // namespace twobody
