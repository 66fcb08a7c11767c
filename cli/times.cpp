#include "cli/times.h"

#include <cmath>

namespace twobody {

namespace {

// Whether t lies beyond `to`, seen from `from` in the direction of step.
bool passes(double t, double to, double step) {
    return step > 0.0 ? t > to : t < to;
}

// from + k step. Where k step overflows (a grid wider than the largest
// double), the same sum at half scale: halving is exact for such sizes, so
// the time is the one the sum would round to without the overflow.
double time_at_step(const Times& times, long long k) {
    const double kd = static_cast<double>(k);
    const double offset = kd * times.step;
    if (std::isfinite(offset)) {
        return times.from + offset;
    }
    return 2.0 * (0.5 * times.from + kd * (0.5 * times.step));
}

// from + (to - from) k / steps. Where the span or its multiple overflows,
// from + k ((to - from) / steps) at half scale, which stays within the
// grid's ends.
double time_at_equal_step(const Times& times, long long k) {
    const double kd = static_cast<double>(k);
    const double n = static_cast<double>(times.steps);
    const double t = times.from + (times.to - times.from) * kd / n;
    if (std::isfinite(t)) {
        return t;
    }
    const double half_span = 0.5 * times.to - 0.5 * times.from;
    return 2.0 * (0.5 * times.from + kd * (half_span / n));
}

// (to - from) / step, also where to - from overflows: then to and from are
// of opposite signs, and the two quotients add without cancelling.
double steps_in_span(const Times& times) {
    const double span = times.to - times.from;
    if (std::isfinite(span)) {
        return span / times.step;
    }
    return times.to / times.step - times.from / times.step;
}

}  // namespace

bool plan_times(Times& times, std::string& reason) {
    if (!times.grid) {
        times.count = static_cast<long long>(times.list.size());
        return true;
    }
    if (times.step == 0.0) {
        if (times.steps < 1) {
            reason = "--steps must be 1 or more";
            return false;
        }
        if (times.steps >= grid_times_max) {
            reason = "the grid holds too many times";
            return false;
        }
        times.count = times.steps + 1;
        return true;
    }
    // By step: the last k whose time does not pass `to`. The quotient gives
    // it to within rounding; the times themselves decide.
    const double span = steps_in_span(times);
    if (!(span >= 0.0)) {
        reason = "--step leads away from --to";
        return false;
    }
    if (!(span < static_cast<double>(grid_times_max))) {
        reason = "the grid holds too many times";
        return false;
    }
    if (times.from + times.step == times.from) {
        reason = "--step is too small to move the time on from --from";
        return false;
    }
    // The rounding of the quotient and of the times is a few units at most.
    auto last = static_cast<long long>(std::floor(span));
    for (int k = 0; k < 4 && !passes(time_at_step(times, last + 1), times.to, times.step); ++k) {
        last += 1;
    }
    for (int k = 0; k < 4 && last > 0 && passes(time_at_step(times, last), times.to, times.step); ++k) {
        last -= 1;
    }
    times.count = last + 1;
    return true;
}

double time_at(const Times& times, long long k) {
    if (!times.grid) {
        return times.list[static_cast<std::size_t>(k)];
    }
    if (times.step != 0.0) {
        return time_at_step(times, k);
    }
    if (k == times.steps) {
        return times.to;
    }
    return time_at_equal_step(times, k);
}

}  // namespace twobody
