#include "propagate/bracketed_iteration.h"

#include <cmath>

namespace twobody {

bool next_bracketed_trial(const Bracket& b, const TimeEquationEvaluation& ev, double t, double& psi) {
    psi = ev.psi - ev.dt / ev.r;
    if (strictly_inside(b, psi)) {
        return true;
    }
    if (std::fabs(b.dt_low) < std::fabs(b.dt_high)) {
        psi = b.psi_low * (1.0 - 4.0 * b.dt_low / t);
    } else if (std::fabs(b.dt_high) < std::fabs(b.dt_low)) {
        psi = b.psi_high * (1.0 - 4.0 * b.dt_high / t);
    }
    if (strictly_inside(b, psi)) {
        return true;
    }
    psi = t > 0.0 ? 2.0 * b.psi_low : 2.0 * b.psi_high;
    if (strictly_inside(b, psi)) {
        return true;
    }
    psi = b.psi_low + (b.psi_high - b.psi_low) * (-b.dt_low / (b.dt_high - b.dt_low));
    if (strictly_inside(b, psi)) {
        return true;
    }
    psi = b.psi_low + (b.psi_high - b.psi_low) * 0.5;
    return strictly_inside(b, psi);
}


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
