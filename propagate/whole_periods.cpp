/*
 * Shortens an ellipse's flight time by whole periods and estimates the error that brings. Both
 * removals go through remove_periods, which rewrites p.t and records the count and psi_period that
 * removed_time_error reads.
 */
#include "propagate/whole_periods.h"

#include <cfloat>
#include <cmath>

#include "common/records.h"

namespace twobody {

namespace {

// Takes count_of(t / T) periods T out of p.t, with one rounding.
template <typename Count>
bool remove_periods(PropagationProblem& p, WholePeriods& periods, Count count_of) {
    periods = WholePeriods{0.0, 0.0, 0.0};
    if (!(p.alpha < 0.0) || !(p.mu > 0.0)) {
        return false;
    }
    const double root = std::sqrt(-p.alpha);
    const double period = orbital_period(p);
    const double count = count_of(p.t / period);
    // Negated so that a NaN count is refused as well as one below a whole period.
    if (!std::isfinite(period) || !(std::fabs(count) >= 1.0)) {
        return false;
    }
    periods.count = count;
    periods.psi_period = two_pi / root;
    // The fused form keeps count times period unrounded, as the subtraction can cancel most of
    // p.t.
    p.t = std::fma(-count, period, p.t);
    return true;
}

}  // namespace

double orbital_period(const PropagationProblem& p) {
    const double minus_alpha = -p.alpha;
    const double root = std::sqrt(minus_alpha);
    return two_pi * p.mu / (minus_alpha * root);
}

bool remove_whole_periods(PropagationProblem& p, WholePeriods& periods) {
    if (!spans_many_revolutions(p)) {
        periods = WholePeriods{0.0, 0.0, 0.0};
        return false;
    }
    return remove_periods(p, periods, [](double turns) { return std::trunc(turns); });
}

bool remove_periods_to_nearest_passage(PropagationProblem& p, WholePeriods& periods) {
    // A flight of 2.7 periods gives 3 and leaves -0.3 of one; trunc would leave 0.7.
    return remove_periods(p, periods, [](double turns) { return std::round(turns); });
}

double removed_time_error(const PropagationProblem& p, const WholePeriods& periods, double alpha_rounding,
                          double shared) {
    const double minus_alpha = -p.alpha;
    // The bracket is the period again, rebuilt from psi_period without another square root.
    const double removed = periods.count * (periods.psi_period * p.mu / minus_alpha);
    return 1.5 * (alpha_rounding / minus_alpha) * std::fabs(removed - shared) + DBL_EPSILON * std::fabs(removed);
}

}  // namespace twobody
