// solve_lambert on arbitrary finite positions, times, mu and normals of
// moderate size (binary exponents folded into [-24, 24)), any direction,
// N from 0 to 7 on either branch: it returns, raises no arithmetic fault,
// and reports what it did consistently. It returns true exactly when the
// outcome is solved, and then both velocities are finite with an estimate
// within the accuracy limit; a no-solution report gives the least time
// above t; too_inaccurate writes velocities with an estimate beyond the
// limit.
#include <cfenv>
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "lambert/lambert.h"

namespace {

using twobody::fuzz::property_broken;

constexpr int lowest_exponent = -24;
constexpr int exponent_span = 48;

bool finite(const twobody::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    twobody::fuzz::Bytes bytes{data, size};
    double values[11] = {};
    if (!twobody::fuzz::take_finite_values(bytes, values)) {
        return 0;
    }
    for (double& value : values) {
        value = twobody::fuzz::folded(value, lowest_exponent, exponent_span);
    }
    const std::uint8_t choices = twobody::fuzz::take_byte(bytes);
    twobody::LambertProblem p{{values[0], values[1], values[2]}, {values[3], values[4], values[5]},
                              std::fabs(values[6]), std::fabs(values[7])};
    p.normal = {values[8], values[9], values[10]};
    p.direction = static_cast<twobody::LambertDirection>(choices & 3);
    p.revolutions = (choices >> 2) & 7;
    p.branch = (choices & 32) != 0 ? twobody::LambertBranch::right : twobody::LambertBranch::left;

    twobody::LambertSolution solution{};
    twobody::LambertReport report{};
    std::feclearexcept(FE_ALL_EXCEPT);
    const bool solved = twobody::solve_lambert(p, solution, &report);
    if (twobody::fuzz::arithmetic_flags() != 0) {
        property_broken("an arithmetic fault (outcome %d, t %a, mu %a, N %d)", static_cast<int>(report.outcome), p.t,
                        p.mu, p.revolutions);
    }
    if (solved != (report.outcome == twobody::LambertOutcome::solved)) {
        property_broken("returned %d for outcome %d", solved, static_cast<int>(report.outcome));
    }
    if (solved && !(finite(solution.v1) && finite(solution.v2) &&
                    report.error_estimate <= twobody::lambert_accuracy_limit)) {
        property_broken("solved with v1 (%a, %a, %a), estimate %g", solution.v1.x, solution.v1.y, solution.v1.z,
                        report.error_estimate);
    }
    if (report.outcome == twobody::LambertOutcome::no_solution && !(report.least_time > p.t)) {
        property_broken("no solution, but the least time %a is not above t %a (N %d)", report.least_time, p.t,
                        p.revolutions);
    }
    if (report.outcome == twobody::LambertOutcome::too_inaccurate &&
        !(report.error_estimate > twobody::lambert_accuracy_limit)) {
        property_broken("too inaccurate with an estimate of %g", report.error_estimate);
    }
    return 0;
}
