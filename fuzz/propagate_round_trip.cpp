// propagate_universal forth and back: a state advanced by t and the result
// advanced by -t come back to the state, for arbitrary states, times and mu
// of moderate size (each input double has its binary exponent folded:
// components between 2^-10 and 2^10 or exactly 0, mu between 2^-10 and
// 2^30, t between 2^-10 and 2^20 in magnitude) and arbitrary starting
// estimates. Where both calls solve the time equation without an arithmetic
// fault, the state must come back to within a tolerance that grows with the
// number of revolutions, with the sensitivity of the period to the speed and
// with the closeness of the periapsis; a wrong root in either direction
// lands elsewhere on the orbit. A flight that the routine reports as losing
// too many digits is not checked.
#include <cfenv>
#include <cmath>
#include <initializer_list>

#include "fuzz/fuzz_support.h"
#include "propagate/propagate_universal.h"

namespace {

using twobody::fuzz::property_broken;

constexpr double base_tolerance = 1e-9;


double length(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The inputs.
    twobody::fuzz::Bytes bytes{data, size};
    twobody::PropagationInput forth{};
    twobody::StateVector& s = forth.state;
    for (double* value : {&s.rx, &s.ry, &s.rz, &s.vx, &s.vy, &s.vz, &forth.t, &forth.mu, &forth.psi}) {
        if (!twobody::fuzz::take_finite(bytes, *value)) {
            return 0;
        }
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

    // The orbit of the state: its energy, revolutions in t, and periapsis.
    const double energy = v0 * v0 / 2.0 - mu / r0;
    double a = 0.0;
    double revolutions = 0.0;
    if (energy < 0.0) {
        a = -mu / (2.0 * energy);
        revolutions = std::fabs(t) / (twobody::two_pi * std::sqrt(a * a * a / mu));
    }
    const double rv = s.rx * s.vx + s.ry * s.vy + s.rz * s.vz;
    const double p = std::pow(length(s.ry * s.vz - s.rz * s.vy, s.rz * s.vx - s.rx * s.vz,
                                     s.rx * s.vy - s.ry * s.vx), 2.0) / mu;
    const double e = length(((v0 * v0 - mu / r0) * s.rx - rv * s.vx) / mu,
                            ((v0 * v0 - mu / r0) * s.ry - rv * s.vy) / mu,
                            ((v0 * v0 - mu / r0) * s.rz - rv * s.vz) / mu);
    const double periapsis = p / (1.0 + e);

    // Forth, then back from where it went, starting from the psi it reached.
    std::feclearexcept(FE_ALL_EXCEPT);
    twobody::StateVector there{};
    twobody::PropagationReport forth_report{};
    if (!twobody::propagate_universal(forth, there, &forth_report) || twobody::fuzz::arithmetic_flags() != 0) {
        return 0;
    }
    twobody::PropagationInput back{there, -t, mu, -forth.psi};
    twobody::StateVector again{};
    twobody::PropagationReport back_report{};
    if (!twobody::propagate_universal(back, again, &back_report) || twobody::fuzz::arithmetic_flags() != 0) {
        return 0;
    }

    // A flight that loses too many digits is reported as such (and skipped
    // above); the others must come back.
    const double r1 = length(there.rx, there.ry, there.rz);

    // The tolerance. An error in the speed after the first leg changes the
    // semi-major axis by 2 v^2 a / mu times as much, and so the period; the
    // second leg turns that into an error in the phase that grows with the
    // revolutions again. Past a close periapsis small errors grow by about
    // the ratio of the distances.
    const double period_sensitivity = revolutions * 2.0 * v0 * v0 * a / mu;
    // Beyond that, each leg may be off by what it estimates it is, with room.
    const double estimated = 16.0 * (forth_report.error_estimate + back_report.error_estimate);
    const double tolerance = estimated + base_tolerance * (1.0 + revolutions) * (1.0 + period_sensitivity) *
                             (1.0 + std::fmax(r0, r1) / periapsis);

    // A small error in the time along the orbit moves the position by about
    // v0 and the velocity by about mu / r0^2 for each unit of time, so the
    // velocity is measured against the larger of v0 and mu / (r0 v0): at the
    // apoapsis of an eccentric orbit the second is far larger.
    const double position_error = length(again.rx - s.rx, again.ry - s.ry, again.rz - s.rz) / r0;
    const double velocity_scale = std::fmax(v0, mu / (r0 * v0));
    const double velocity_error = length(again.vx - s.vx, again.vy - s.vy, again.vz - s.vz) / velocity_scale;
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
