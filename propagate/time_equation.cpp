#include "propagate/time_equation.h"

#include <cfenv>
#include <cfloat>
#include <cmath>

namespace twobody {

bool set_up_problem(const PropagationInput& input, PropagationProblem& problem) {
    const StateVector& s = input.state;
    const double mu = input.mu;
    const double r0 = std::sqrt(s.rx * s.rx + s.ry * s.ry + s.rz * s.rz);
    const double sigma0 = s.rx * s.vx + s.ry * s.vy + s.rz * s.vz;
    if (r0 == 0.0) {
        // 2 mu / r0 divides by zero (zero by zero when mu is zero too).
        std::feraiseexcept(mu == 0.0 ? FE_INVALID : FE_DIVBYZERO);
        return false;
    }
    const double alpha = ((s.vx * s.vx - (2.0 * mu) / r0) + s.vy * s.vy) + s.vz * s.vz;
    if (!std::isfinite(r0) || !std::isfinite(sigma0) || !std::isfinite(alpha)) {
        return false;  // the arithmetic has raised its fault flags
    }
    problem = PropagationProblem{r0, sigma0, alpha, mu, input.t};
    return true;
}

}  // namespace twobody
