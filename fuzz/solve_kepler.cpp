// solve_kepler on arbitrary finite mean anomalies, starting values,
// eccentricities and tolerances, with step caps from -16 to 239: it returns
// (at most cap + 1 Newton steps and a bounded search), and its result is
// finite unless an arithmetic fault was raised. For the eccentricities of an
// ellipse (|e| < 1; for others the result has no meaning) it lies within one
// turn of zero and solves Kepler's equation, E - e sin E = M, for the mean
// anomaly brought into (-360, 360), whatever the start, cap and tolerance.
#include <cfenv>
#include <cmath>
#include <initializer_list>

#include "elem2rv/solve_kepler.h"
#include "fuzz/fuzz_support.h"

namespace {

using twobody::fuzz::property_broken;

constexpr int cap_offset = 16;
constexpr double degrees_to_radians = 0.017453292519943295;
// |E - e sin E - M| in radians that the result may leave: the rounding of
// the equation near 2 pi and of the conversion of E to degrees and back.
constexpr double residual_limit = 1e-13;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    twobody::fuzz::Bytes bytes{data, size};
    double mean_anomaly = 0.0;
    double start = 0.0;
    double e = 0.0;
    double tolerance = 0.0;
    if (!twobody::fuzz::take_finite_values(bytes, {&mean_anomaly, &start, &e, &tolerance})) {
        return 0;
    }
    const int cap = static_cast<int>(twobody::fuzz::take_byte(bytes)) - cap_offset;

    std::feclearexcept(FE_ALL_EXCEPT);
    const double result = twobody::solve_kepler(mean_anomaly, start, e, cap, tolerance);
    if (twobody::fuzz::arithmetic_flags() != 0) {
        return 0;
    }
    if (!std::isfinite(result) || (std::fabs(e) < 1.0 && !(std::fabs(result) <= 360.0))) {
        property_broken("no arithmetic fault, but E = %a (M = %a, start = %a, e = %a, cap %d, tolerance %a)",
                        result, mean_anomaly, start, e, cap, tolerance);
    }
    if (std::fabs(e) < 1.0) {
        const double E = result * degrees_to_radians;
        const double M = std::fmod(mean_anomaly, 360.0) * degrees_to_radians;
        const double residual = (E - e * std::sin(E)) - M;
        if (!(std::fabs(residual) <= residual_limit)) {
            property_broken("E = %.17g leaves Kepler's equation unsolved by %g (M = %.17g, start = %.17g, "
                            "e = %.17g, cap %d, tolerance %g)",
                            result, residual, mean_anomaly, start, e, cap, tolerance);
        }
    }
    return 0;
}
