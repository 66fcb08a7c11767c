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
    double passes = 0.0;
    bool solved = false;
    do {
        evaluate_time_equation(p, psi, result.last);
    } while (bracketed_pass(result.bracket, result.last, p.t, true, passes, psi, solved));
    result.passes = static_cast<int>(passes);
    result.psi = psi;
    result.solved = solved;
}

}  // namespace twobody
