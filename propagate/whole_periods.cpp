#include "propagate/whole_periods.h"

#include <cfloat>
#include <cmath>

#include "common/records.h"

namespace twobody {

bool remove_whole_periods(PropagationProblem& p, WholePeriods& periods) {
    periods = WholePeriods{0.0, 0.0, 0.0};
    if (!spans_many_revolutions(p)) {
        return false;
    }
    const double minus_alpha = -p.alpha;
    const double root = std::sqrt(minus_alpha);
    const double period = two_pi * p.mu / (minus_alpha * root);
    const double count = std::trunc(p.t / period);
    if (!std::isfinite(period) || !(std::fabs(count) >= 1.0)) {
        return false;
    }
    periods.count = count;
    periods.psi_period = two_pi / root;
    p.t = std::fma(-count, period, p.t);
    return true;
}

double removed_time_error(const PropagationProblem& p, const WholePeriods& periods, double alpha_rounding) {
    const double minus_alpha = -p.alpha;
    const double removed = std::fabs(periods.count) * (periods.psi_period * p.mu / minus_alpha);
    return removed * (1.5 * alpha_rounding / minus_alpha + 4.0 * DBL_EPSILON);
}

}  // namespace twobody
