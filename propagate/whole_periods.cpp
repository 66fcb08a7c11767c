#include "propagate/whole_periods.h"

#include <cfloat>
#include <cmath>

#include "common/records.h"

namespace twobody {

bool remove_whole_periods(PropagationProblem& p, double alpha_rounding, WholePeriods& periods) {
    periods = WholePeriods{0.0, 0.0, 0.0};
    const double minus_alpha = -p.alpha;
    if (!(minus_alpha > 0.0) || !(p.mu > 0.0)) {
        return false;
    }
    // More than so many revolutions when t^2 (-alpha)^3 exceeds (2 pi n mu)^2:
    // tested without a square root first.
    const double turns = two_pi * whole_period_revolutions * p.mu;
    if (!(p.t * p.t * (minus_alpha * minus_alpha * minus_alpha) > turns * turns)) {
        return false;
    }
    const double root = std::sqrt(minus_alpha);
    const double period = two_pi * p.mu / (minus_alpha * root);
    const double count = std::trunc(p.t / period);
    if (!std::isfinite(period) || !(std::fabs(count) >= 1.0)) {
        return false;
    }
    periods.count = count;
    periods.psi_period = two_pi / root;
    periods.time_error = std::fabs(count) * period * (1.5 * alpha_rounding / minus_alpha + 4.0 * DBL_EPSILON);
    p.t = std::fma(-count, period, p.t);
    return true;
}

}  // namespace twobody
