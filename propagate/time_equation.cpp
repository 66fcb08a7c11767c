#include "propagate/time_equation.h"

#include <cfenv>
#include <cmath>

namespace twobody {

bool set_up_problem(const PropagationInput& input, PropagationProblem& problem) {
    const StateVector& s = input.state;
    const double mu = input.mu;
    double r0 = 0.0;
    double sigma0 = 0.0;
    set_up_distance(s, r0, sigma0);
    if (r0 == 0.0) {
        // 2 mu / r0 divides by zero (zero by zero when mu is zero too).
        std::feraiseexcept(mu == 0.0 ? FE_INVALID : FE_DIVBYZERO);
        return false;
    }
    const PropagationProblem set_up{r0, sigma0, set_up_alpha(s, mu, r0), mu, input.t};
    if (!set_up_succeeded(set_up)) {
        return false;  // the arithmetic has raised its fault flags
    }
    problem = set_up;
    return true;
}

}  // namespace twobody
