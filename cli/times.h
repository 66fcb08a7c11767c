// The times of flight of `twobody propagate`: a list, or a grid from one
// time to another.
#pragma once

#include <string>
#include <vector>

namespace twobody {

// The times to propagate each record to. Either the list, in its order, or
// a grid from `from` to `to`: by a step, the times from + k step (k = 0, 1,
// ...) that do not pass `to`; or by a number of equal steps, the steps + 1
// times from + (to - from) k / steps, of which the last is `to` itself.
struct Times {
    std::vector<double> list;
    bool grid = false;
    double from = 0.0;
    double to = 0.0;
    double step = 0.0;      // the step of a grid by step; 0 for equal steps
    long long steps = 0;    // the number of equal steps; 0 for a grid by step
    long long count = 0;    // the number of times, set by plan_times
};

// The most times a grid may have.
inline constexpr long long grid_times_max = 1000000000000LL;

// Works out how many times there are.
//
// Outputs: times.count.
// Returns true when the times can be had.
// Failure: false, with reason, for a grid whose step is zero or leads away
// from `to`, whose number of steps is below 1, or that would hold more than
// grid_times_max times.
bool plan_times(Times& times, std::string& reason);

// The k-th time of times.
//
// Inputs: times, planned; k, 0 <= k < times.count.
// Returns the time, in the unit of the times given.
// Failure: none; k must be in range.
double time_at(const Times& times, long long k);

}  // namespace twobody
