/*
 * Alternates an evaluation at psi with bracketed_pass, which counts the pass, narrows the bracket
 * and replaces psi, until that pass reports no further trial.
 */
#include "propagate/bracketed_iteration.h"

namespace twobody {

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
