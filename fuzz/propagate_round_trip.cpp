// propagate_universal forth and back: a state advanced by t and the result
// advanced by -t come back to the state, for arbitrary states, times and mu
// of moderate size (each input double has its binary exponent folded:
// components between 2^-10 and 2^10 or exactly 0, mu between 2^-10 and
// 2^30, t between 2^-10 and 2^20 in magnitude) and arbitrary starting
// estimates. Every flight where both calls solve the time equation without
// an arithmetic fault is checked, those reported as too inaccurate
// included: the state must come back to within what the two legs estimate
// of their own errors, the first one's carried through the second as its
// conditioning grows it, and a few units in the last place of the start
// grown the same way. (A leg whose estimate is 1 or more claims none of its
// digits, and so any state back passes; so does a round trip whose first
// leg's error, grown by the second, reaches a hundredth of the state, where
// that growth, measured for small moves, no longer holds.) The conditioning of the flight back is measured by
// moving each component of its start by 2^-40 of the state's size. A wrong
// root in either direction lands elsewhere on the orbit.
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "fuzz/fuzz_support.h"
#include "propagate/propagate_universal.h"

namespace {

using twobody::fuzz::property_broken;

// Room for the estimates, which are of the order of the errors.
constexpr double allowance = 16.0;
// The move of each start component when the flight back's conditioning is
// measured, relative to the size of position or velocity: far above the
// rounding of the legs, far below where the flight stops being linear.
constexpr double probe = 0x1p-40;
// A probe that moves the end by this much of its size has left the range
// where the end moves in proportion.
constexpr double nonlinear_response = 1e-4;
// The largest error of a round trip for which the measured growth is used.
constexpr double linear_limit = 0.01;

double length(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

// The largest relative move of the end of the flight of start, over the
// relative move of a start component by probe (of the size of position or
// velocity) that caused it: at least 1; infinite where a probe moves the
// end by more than nonlinear_response. A probe whose flight fails counts as
// not moving it.
double back_conditioning(const twobody::PropagationInput& start, const twobody::StateVector& end) {
    const twobody::StateVector& s = start.state;
    const double r = length(s.rx, s.ry, s.rz);
    const double v = length(s.vx, s.vy, s.vz);
    const double r_end = length(end.rx, end.ry, end.rz);
    const double v_end = length(end.vx, end.vy, end.vz);
    double worst = 1.0;
    for (int k = 0; k < 6; ++k) {
        twobody::PropagationInput moved = start;
        double* components[] = {&moved.state.rx, &moved.state.ry, &moved.state.rz,
                                &moved.state.vx, &moved.state.vy, &moved.state.vz};
        const double step = probe * (k < 3 ? r : v);
        *components[k] += step;
        twobody::StateVector moved_end{};
        twobody::PropagationReport report{};
        twobody::propagate_universal(moved, moved_end, &report);
        std::feclearexcept(FE_ALL_EXCEPT);
        if (report.outcome == twobody::PropagationOutcome::unsolved || !twobody::is_finite(moved_end)) {
            continue;
        }
        const double dr = length(moved_end.rx - end.rx, moved_end.ry - end.ry, moved_end.rz - end.rz) / r_end;
        const double dv = length(moved_end.vx - end.vx, moved_end.vy - end.vy, moved_end.vz - end.vz) / v_end;
        const double moved_by = std::fmax(dr, dv);
        if (!(moved_by < nonlinear_response)) {
            return INFINITY;  // the flight back grows small moves beyond measure
        }
        worst = std::fmax(worst, moved_by / probe);
    }
    return worst;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The inputs.
    twobody::fuzz::Bytes bytes{data, size};
    twobody::PropagationInput forth{};
    twobody::StateVector& s = forth.state;
    if (!twobody::fuzz::take_finite_values(bytes,
                                           {&s.rx, &s.ry, &s.rz, &s.vx, &s.vy, &s.vz, &forth.t, &forth.mu, &forth.psi})) {
        return 0;
    }
    for (double* value : {&s.rx, &s.ry, &s.rz, &s.vx, &s.vy, &s.vz}) {
        *value = twobody::fuzz::folded(*value, -10, 20);
    }
    forth.t = twobody::fuzz::folded(forth.t, -10, 30);
    forth.mu = twobody::fuzz::folded(std::fabs(forth.mu), -10, 40);
    const double t = forth.t;
    const double mu = forth.mu;
    const double start_psi = forth.psi;
    const double r0 = length(s.rx, s.ry, s.rz);
    const double v0 = length(s.vx, s.vy, s.vz);
    if (r0 == 0.0 || v0 == 0.0 || mu == 0.0 || t == 0.0) {
        return 0;
    }

    // Forth, then back from where it went, starting from the psi it reached.
    std::feclearexcept(FE_ALL_EXCEPT);
    twobody::StateVector there{};
    twobody::PropagationReport forth_report{};
    twobody::propagate_universal(forth, there, &forth_report);
    if (forth_report.outcome == twobody::PropagationOutcome::unsolved || twobody::fuzz::arithmetic_flags() != 0 ||
        !twobody::is_finite(there)) {
        return 0;
    }
    twobody::PropagationInput back{there, -t, mu, -forth.psi};
    const twobody::PropagationInput back_start = back;
    twobody::StateVector again{};
    twobody::PropagationReport back_report{};
    twobody::propagate_universal(back, again, &back_report);
    if (back_report.outcome == twobody::PropagationOutcome::unsolved || twobody::fuzz::arithmetic_flags() != 0 ||
        !twobody::is_finite(again)) {
        return 0;
    }

    // How far the flight back moves its end for a small move of its start,
    // relative to the sizes of position and velocity.
    if (!(forth_report.error_estimate < 1.0) || !(back_report.error_estimate < 1.0)) {
        return 0;  // no digits claimed
    }
    const double growth = back_conditioning(back_start, again);
    const double expected = forth_report.error_estimate * growth + back_report.error_estimate;
    if (!(expected < linear_limit)) {
        return 0;  // no digits claimed for the round trip
    }
    const double tolerance = allowance * (expected + DBL_EPSILON * growth);

    // Position and velocity errors relative to their sizes, as the
    // estimates are.
    const double position_error = length(again.rx - s.rx, again.ry - s.ry, again.rz - s.rz) / r0;
    const double velocity_error = length(again.vx - s.vx, again.vy - s.vy, again.vz - s.vz) / v0;
    if (!(position_error <= tolerance) || !(velocity_error <= tolerance)) {
        property_broken("forth and back, off by %g in position and %g in velocity (tolerance %g): r = %.17g "
                        "%.17g %.17g, v = %.17g %.17g %.17g, t = %.17g, mu = %.17g, psi = %.17g; there r = %.17g "
                        "%.17g %.17g, v = %.17g %.17g %.17g, psi %.17g; back r = %.17g %.17g %.17g, v = %.17g "
                        "%.17g %.17g, psi %.17g",
                        position_error, velocity_error, tolerance, s.rx, s.ry, s.rz, s.vx, s.vy, s.vz, t, mu,
                        start_psi, there.rx, there.ry, there.rz, there.vx, there.vy, there.vz, forth.psi, again.rx,
                        again.ry, again.rz, again.vx, again.vy, again.vz, back.psi);
    }
    return 0;
}
