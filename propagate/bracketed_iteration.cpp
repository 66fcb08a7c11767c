#include "propagate/bracketed_iteration.h"

#include <cmath>

namespace twobody {

Bracket starting_bracket(double t) {
    if (t > 0.0) {
        return Bracket{0.0, unbounded_psi, -t, unbounded_psi};
    }
    if (t < 0.0) {
        return Bracket{-unbounded_psi, 0.0, -unbounded_psi, -t};
    }
    return Bracket{0.0, 0.0, 0.0, 0.0};
}

double starting_psi(const Bracket& b, double t, double r0, double estimate) {
    const double psi_from_distance = t / r0;
    if (t == 0.0) {
        return 0.0;
    }
    if (strictly_inside(b, estimate)) {
        return estimate;
    }
    if (strictly_inside(b, psi_from_distance)) {
        return psi_from_distance;
    }
    return t;
}

void iterate_in_bracket(const PropagationProblem& p, const Bracket& start, double psi,
                        BracketedIteration& result) {
    result.bracket = start;
    result.solved = false;
    result.passes = 0;
    TimeEquationEvaluation& last = result.last;
    Bracket& b = result.bracket;
    for (;;) {
        result.passes += 1;
        evaluate_time_equation(p, psi, last);
        if (!last.finite) {
            break;
        }
        if (last.dt == 0.0) {
            result.solved = true;
            break;
        }
        narrow(b, last);
        if (!next_bracketed_trial(b, last, p.t, psi)) {
            result.solved = true;  // the bounds are neighbouring doubles
            break;
        }
        if (result.passes > bracketed_pass_limit) {
            result.solved = last.r > 0.0 && last.psi - last.dt / last.r == last.psi;
            break;
        }
    }
    result.psi = psi;
}

}  // namespace twobody
